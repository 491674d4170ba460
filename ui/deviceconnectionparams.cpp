// The connection parameters from the module, the model library and the printer.
#include "ui/deviceconnectionparams.h"

#include <string.h>
#include <winspool.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#include "common/pdnames.h"
#include "common/pdvalue.h"
#include "common/portinfo.h"
#include "common/ppdlookup.h"

static const CHAR kDbgSource[] = "deviceconnectionparams";

#define LANGUAGE_ID_CHARS 16
#define MODULE_STRING_CHARS 260

WORD readDeviceLanguageId(HMODULE hModelLibrary) {
  WCHAR szText[LANGUAGE_ID_CHARS];
  // LoadStringW answers 0 for a missing or an empty string, and both give the id 0.
  if (hModelLibrary == NULL || LoadStringW(hModelLibrary, IDS_DEVICE_LANGUAGE_ID, szText, LANGUAGE_ID_CHARS) <= 0) {
    return 0;
  }
  DWORD dwValue = 0;
  for (LPCWSTR pch = szText; *pch != 0; ++pch) {
    // A blank, sign or letter anywhere voids the whole number; the digits before it are not used.
    if (*pch < u'0' || *pch > u'9') return 0;
    dwValue = dwValue * 10 + (DWORD)(*pch - u'0');
    // Tested after each digit, so dwValue is at most 65535 before the next one and cannot
    // overflow. "1033" grows through 1, 10 and 103 to 1033, while "65536" gives 0.
    if (dwValue > 0xFFFF) return 0;
  }
  return (WORD)dwValue;
}

static BOOL moduleStringA(UINT uId, LPSTR pszBuf, int cbBuf) {
  WCHAR szText[MODULE_STRING_CHARS];
  if (LoadStringW(getModuleInstance(), uId, szText, MODULE_STRING_CHARS) <= 0) return FALSE;
  return wideToMulti(pszBuf, szText, cbBuf, 0) > 0;
}

static BOOL fillLibraryPath(DeviceConnectionParams* pParams) {
  CHAR szName[DEVICE_LIBRARY_PATH_BYTES];
  if (!getModuleDirA(pParams->szLibraryPath, sizeof(pParams->szLibraryPath)) ||
      !moduleStringA(IDS_DEVICE_LIBRARY, szName, sizeof(szName))) {
    return FALSE;
  }
  size_t cbDir = strlen(pParams->szLibraryPath);
  size_t cbName = strlen(szName);
  // Directory and file name are joined without a separator, so the directory text has to end in
  // its own backslash. At 260 bytes a joint length of 259 fits with the terminator.
  if (cbDir + cbName >= sizeof(pParams->szLibraryPath)) return FALSE;
  memcpy(pParams->szLibraryPath + cbDir, szName, cbName + 1);
  return moduleStringA(IDS_AUX_LIBRARY, pParams->szAuxLibrary, sizeof(pParams->szAuxLibrary));
}

static BOOL fillPort(DeviceConnectionParams* pParams, HANDLE hPrinter) {
  PRINTER_INFO_2W* pInfo = allocPrinterInfo2(hPrinter);
  if (pInfo == NULL) return FALSE;
  // The port name is copied out before freePrinterInfo2, because pPortName belongs to the printer
  // info.
  BOOL bOk = pInfo->pPortName != NULL && wideToMulti(pParams->szPort, pInfo->pPortName, sizeof(pParams->szPort), 0) > 0;
  freePrinterInfo2(pInfo);
  return bOk;
}

// Empty when the value is absent or longer than the field.
static void fillSavedAddress(DeviceConnectionParams* pParams, HANDLE hPrinter) {
  WCHAR szAddress[DEVICE_SAVED_ADDRESS_BYTES];
  memset(szAddress, 0, sizeof(szAddress));
  PDValue value(hPrinter);
  // A failure here is no error: with an empty address openDeviceConnection leaves out the address
  // attribute.
  if (!value.getValue(kPdNetAddress, szAddress, sizeof(szAddress), PDSOURCE_PRINTER) ||
      wideToMulti(pParams->szSavedAddress, szAddress, sizeof(pParams->szSavedAddress), 0) <= 0) {
    pParams->szSavedAddress[0] = '\0';
  }
}

BOOL fillDeviceConnectionParams(DeviceConnectionParams* pParams, HWND hwndOwner, WORD wMode, HANDLE hPrinter,
                                HMODULE hModelLibrary) {
  if (pParams == NULL || hPrinter == NULL) return FALSE;
  // Fields that are not filled later read as empty or 0, such as szSavedAddress in query mode.
  memset(pParams, 0, sizeof(*pParams));
  pParams->hwndOwner = hwndOwner;
  pParams->wMode = wMode;
  DWORD cbProduct = sizeof(pParams->szProduct);
  // cbProduct goes in as the size of the field and is checked again afterwards, so a reported size
  // of 64 or more is refused.
  if (!fillLibraryPath(pParams) || !getPpdProductName(hPrinter, pParams->szProduct, &cbProduct) ||
      cbProduct >= sizeof(pParams->szProduct) || !fillPort(pParams, hPrinter)) {
    DBGLOG(DBG_ERROR, "Cannot fill the device connection parameters.");
    return FALSE;
  }
  if (wMode == DEVICE_MODE_WEB_PAGE) fillSavedAddress(pParams, hPrinter);
  // Cannot fail the call, since 0 only means that no language is set on the connection.
  pParams->wLangId = readDeviceLanguageId(hModelLibrary);
  return TRUE;
}
