// Printer installation, upgrade and deletion: the printer data that the
// plug-in keeps for a printer and the per-user keys that go with it.
#include "ui/printerevents.h"

#include <winspool.h>

#include "common/coremain.h"
#include "common/memory.h"
#include "common/pdvalue.h"
#include "common/portinfo.h"
#include "common/printerid.h"
#include "common/userstore.h"
#include "ui/capabilities.h"
#include "ui/oumiset.h"
#include "ui/uicntrl.h"

#define SPOOLER_PROCESSOR_CHARS 256

static void storeUserModePrinterDriver(HANDLE hPrinter) {
  WCHAR szName[SPOOLER_PROCESSOR_CHARS];
  // LoadStringW returns 0 when the string is missing; the printer's setting is then left as it is.
  if (LoadStringW(getModuleInstance(), IDS_SPOOLER_PROCESSOR, szName, SPOOLER_PROCESSOR_CHARS) > 0) {
    setUserModePrinterDriver(hPrinter, szName);
  }
}

static void classifyPort(PDValue* pValue) {
  if (!pValue->hasCapability(CAPABILITY_PORT_PROTOCOL)) return;
  PRINTER_INFO_2W* pInfo = allocPrinterInfo2(pValue->printer());
  if (pInfo == NULL) return;
  // A record can come without a port name, in which case there is nothing to classify, but the
  // record is still freed.
  if (pInfo->pPortName != NULL) updatePortProtocol(pValue->printer(), pInfo->pPortName);
  freePrinterInfo2(pInfo);
}

// The steps build on each other: the printer type selects the capabilities, and classifyPort then
// tests one through the same PDValue. A failure to get the type or store the capabilities ends the
// work before the installation steps, whereas the result of ensurePrinterId does not count.
BOOL initializePrinter(HANDLE hPrinter, BOOL bInstall) {
  PDValue value(hPrinter);
  storeUserModePrinterDriver(hPrinter);
  WORD wPrinterType = 0;
  if (!queryPrinterType(hPrinter, &wPrinterType)) return FALSE;
  ensurePrinterId(hPrinter, NULL);
  if (!storeCapabilities(&value, wPrinterType)) return FALSE;
  if (bInstall) {
    setNetAddress(hPrinter, u"");
    classifyPort(&value);
    setRawOnlyAttribute(hPrinter);
  }
  return TRUE;
}

void setRawOnlyAttribute(HANDLE hPrinter) {
  DWORD cbNeeded = 0;
  // This call passes no buffer and only asks for the size. A size of 0 means that the query gave
  // nothing, and the printer stays unchanged.
  GetPrinterW(hPrinter, 2, NULL, 0, &cbNeeded);
  if (cbNeeded == 0 || cbNeeded >= RAWONLY_RECORD_LIMIT) return;
  // Rounds up to a multiple of 4: 1001 becomes 1004, and 1004 stays.
  DWORD cbBuffer = (cbNeeded + 3) & ~3u;
  BYTE* pBuffer = NULL;
  if (!memAlloc(NULL, (void**)&pBuffer, cbBuffer)) return;
  if (GetPrinterW(hPrinter, 2, pBuffer, cbBuffer, &cbNeeded)) {
    ((PRINTER_INFO_2W*)pBuffer)->Attributes |= PRINTER_ATTRIBUTE_RAW_ONLY;
    // Level 2 writes a whole record, which is why the current one is read first and only the
    // attribute bit is added.
    SetPrinterW(hPrinter, 2, pBuffer, 0);
  }
  memFree(pBuffer);
}

// Full access is requested because the callers change printer data and attributes. A handle that
// is not NULL belongs to the caller, who must close it.
static HANDLE openFullAccess(PWSTR pszPrinterName) {
  if (pszPrinterName == NULL) return NULL;
  PRINTER_DEFAULTSW defaults = {NULL, NULL, PRINTER_ALL_ACCESS};
  HANDLE hPrinter = NULL;
  if (!OpenPrinterW(pszPrinterName, &hPrinter, &defaults)) return NULL;
  return hPrinter;
}

BOOL upgradePrinter(DWORD, PBYTE pUpgradeInfo) {
  if (pUpgradeInfo == NULL) return failWith(ERROR_INVALID_PARAMETER);
  HANDLE hPrinter = openFullAccess(((DRIVER_UPGRADE_INFO_1*)pUpgradeInfo)->pPrinterName);
  if (hPrinter == NULL) return FALSE;
  BOOL bDone = initializePrinter(hPrinter, FALSE);
  ClosePrinter(hPrinter);
  return bDone;
}

BOOL printerEvent(PWSTR pszPrinterName, INT iEvent, DWORD, LPARAM) {
  HANDLE hPrinter = NULL;
  switch (iEvent) {
    case PRINTER_EVENT_DELETE_CONNECTION:
    case PRINTER_EVENT_DELETE:
      hPrinter = openFullAccess(pszPrinterName);
      if (hPrinter != NULL) {
        deleteUserPrinterData(hPrinter);
        ClosePrinter(hPrinter);
      }
      // Deletion reports TRUE even if the printer could not be opened, so it is not held up by
      // missing user data.
      return TRUE;
    case PRINTER_EVENT_INITIALIZE: {
      hPrinter = openFullAccess(pszPrinterName);
      if (hPrinter == NULL) return FALSE;
      BOOL bDone = initializePrinter(hPrinter, TRUE);
      ClosePrinter(hPrinter);
      // Runs whether or not initializePrinter succeeded, but not when the printer could not be
      // opened.
      deleteUserPrinterData(NULL);
      return bDone;
    }
    default:
      return TRUE;
  }
}
