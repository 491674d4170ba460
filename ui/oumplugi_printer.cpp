// The work behind the plug-in object's methods.
#include <objbase.h>
#include <string.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#include "common/devmode.h"
#include "common/devmode_convert.h"
#include "common/dmnames.h"
#include "common/dmvalue.h"
#include "common/memory.h"
#include "common/modelquery.h"
#include "common/pdvalue.h"
#include "common/portinfo.h"
#include "common/printerid.h"
#include "common/userstore.h"
#include "ui/oumiset.h"
#include "ui/oumplugi.h"
#include "ui/oumutil.h"
#include "ui/uicntrl.h"

static const CHAR kDbgSource[] = "oumplugi";

static const CHAR kMsgNoJcl[] = "Not support OUPF_FUNCID_GETSUPPORTTYPE_JCL. wPrnType=[%d]";
static const CHAR kMsgNoVestrel[] = "Not support OUPF_FUNCID_GETSUPPORTTYPE_VESTREL. wPrnType=[%d]";
static const CHAR kMsgNoVlFunc[] = "Not support OUPF_FUNCID_ISSUPPORTVLFUNC. wPrnType=[%d]";
static const CHAR kMsgNoSecurePrint[] = "Not support OUPF_FUNCID_GETSUPPORTTYPE_SECUREPRINT. wPrnType=[%d]";

// The outside authentication component.
static const CLSID kAuthToolClass = {0xF2A5AEC9, 0x686E, 0x4C95, {0xBD, 0x6D, 0xDD, 0x58, 0xDD, 0x40, 0xE3, 0xA7}};
static const IID kAuthToolInterface = {0xF8CEAD2F, 0xBF3E, 0x4DA0, {0xA9, 0x61, 0x29, 0x74, 0x14, 0xCF, 0xCA, 0x4C}};

#define SPOOLER_PROCESSOR_CHARS 256
#define JCL_FALLBACK 1

static BOOL failWith(DWORD dwError) {
  SetLastError(dwError);
  return FALSE;
}

BOOL getPluginInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) {
  DWORD dwValue = 0;
  if (!pluginInfoValue(dwMode, &dwValue)) {
    if (pcbNeeded != NULL) *pcbNeeded = 0;
    return failWith(ERROR_INVALID_PARAMETER);
  }
  // Nowhere to say the size: refused rather than written through NULL.
  if (pcbNeeded == NULL) return failWith(ERROR_INVALID_PARAMETER);
  if (pBuffer != NULL && IsBadWritePtr(pBuffer, cbSize)) {
    *pcbNeeded = 0;
    return failWith(ERROR_INVALID_PARAMETER);
  }
  *pcbNeeded = sizeof(DWORD);
  if (pBuffer == NULL || cbSize < sizeof(DWORD)) return failWith(ERROR_INSUFFICIENT_BUFFER);
  memcpy(pBuffer, &dwValue, sizeof(dwValue));
  return TRUE;
}

BOOL handleOemDevMode(DWORD dwMode, POEMDMPARAM pParam) {
  if (pParam == NULL || dwMode < OEMDM_SIZE || dwMode > OEMDM_MERGE) return failWith(ERROR_INVALID_PARAMETER);
  if (dwMode == OEMDM_SIZE) return getOemDevmodeSize(&pParam->cbBufSize);
  OemDevmode* pOut = (OemDevmode*)pParam->pOEMDMOut;
  if (pOut == NULL) return failWith(ERROR_INVALID_PARAMETER);
  if (dwMode == OEMDM_DEFAULT) return initOemDevmode(pOut) && defaultOemDevmode(pParam->hPrinter, pOut);
  if (pParam->pOEMDMIn == NULL) return failWith(ERROR_INVALID_PARAMETER);
  if (pParam->cbBufSize < OEMDEVMODE_SIZE) return failWith(ERROR_INSUFFICIENT_BUFFER);
  if (dwMode == OEMDM_CONVERT) {
    return convertOemDmRequest(pParam);
  }
  return mergeOemDevmode(pOut, (const OemDevmode*)pParam->pOEMDMIn);
}

BOOL defaultOemDevmode(HANDLE hPrinter, OemDevmode* pDevmode) {
  WORD wPrinterType = 0;
  if (!queryPrinterType(hPrinter, &wPrinterType)) return FALSE;
  setPrinterType(pDevmode, wPrinterType);
  GUID guid = {};
  if (!ensurePrinterId(hPrinter, &guid)) return FALSE;
  setPrinterGuid(pDevmode, &guid);
  setUserSizeDefaults(pDevmode);
  setDocServerDefault(hPrinter, pDevmode);
  PDValueHolder holder(hPrinter);
  setDevmodeField(pDevmode, kDmSpecifyDocName, OEMDM_TYPE_ANSI, holder.getSpecifyDocNameDefault());
  return TRUE;
}

static void storeUserModePrinterDriver(HANDLE hPrinter) {
  WCHAR szName[SPOOLER_PROCESSOR_CHARS];
  if (LoadStringW(getModuleInstance(), IDS_SPOOLER_PROCESSOR, szName, SPOOLER_PROCESSOR_CHARS) > 0) {
    setUserModePrinterDriver(hPrinter, szName);
  }
}

static void classifyPort(PDValue* pValue) {
  if (!pValue->hasCapability(CAPABILITY_PORT_PROTOCOL)) return;
  PRINTER_INFO_2W* pInfo = allocPrinterInfo2(pValue->printer());
  if (pInfo == NULL) return;
  if (pInfo->pPortName != NULL) updatePortProtocol(pValue->printer(), pInfo->pPortName);
  freePrinterInfo2(pInfo);
}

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

// 103, else 101 as 1 or 0; FALSE when the model answers neither.
static BOOL docServerType(WORD wPrinterType, WORD* pwType) {
  if (callModel(OUPF_FUNCID_GETSUPPORTTYPE_VESTREL, wPrinterType, NULL, pwType)) return TRUE;
  DBGLOG(DBG_ERROR, kMsgNoVestrel, wPrinterType);
  DWORD dwSupported = 0;
  if (!callModel(OUPF_FUNCID_ISSUPPORTVLFUNC, wPrinterType, NULL, &dwSupported)) {
    DBGLOG(DBG_ERROR, kMsgNoVlFunc, wPrinterType);
    return FALSE;
  }
  *pwType = dwSupported != 0 ? 1 : 0;
  return TRUE;
}

BOOL storeCapabilities(PDValue* pValue, WORD wPrinterType) {
  HANDLE hPrinter = pValue->printer();
  DWORD dwCapability = 0;
  callModel(OUPF_FUNCID_GETSUPPORTCAPABILITY, wPrinterType, NULL, &dwCapability);
  if (!pValue->setCapability(dwCapability)) return FALSE;
  if (!pValue->setSupportJobOwnerTool((dwCapability & CAPABILITY_AUTH_TOOL) != 0)) return FALSE;
  WORD wJcl = JCL_FALLBACK;
  if (!callModel(OUPF_FUNCID_GETSUPPORTTYPE_JCL, wPrinterType, NULL, &wJcl)) {
    DBGLOG(DBG_ERROR, kMsgNoJcl, wPrinterType);
    wJcl = JCL_FALLBACK;
  }
  if (!setSupportJcl(hPrinter, wJcl)) return FALSE;
  WORD wVestrel = 0;
  if (!docServerType(wPrinterType, &wVestrel) || !setSupportVestrel(hPrinter, wVestrel)) return FALSE;
  WORD wSecurePrint = 0;
  if (!callModel(OUPF_FUNCID_GETSUPPORTTYPE_SECUREPRINT, wPrinterType, NULL, &wSecurePrint)) {
    DBGLOG(DBG_ERROR, kMsgNoSecurePrint, wPrinterType);
    wSecurePrint = 0;
  }
  return setSupportSecurePrint(hPrinter, wSecurePrint);
}

void setRawOnlyAttribute(HANDLE hPrinter) {
  DWORD cbNeeded = 0;
  GetPrinterW(hPrinter, 2, NULL, 0, &cbNeeded);
  if (cbNeeded == 0 || cbNeeded >= RAWONLY_RECORD_LIMIT) return;
  DWORD cbBuffer = (cbNeeded + 3) & ~3u;
  BYTE* pBuffer = NULL;
  if (!memAlloc(NULL, (void**)&pBuffer, cbBuffer)) return;
  if (GetPrinterW(hPrinter, 2, pBuffer, cbBuffer, &cbNeeded)) {
    ((PRINTER_INFO_2W*)pBuffer)->Attributes |= PRINTER_ATTRIBUTE_RAW_ONLY;
    SetPrinterW(hPrinter, 2, pBuffer, 0);
  }
  memFree(pBuffer);
}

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
      return TRUE;
    case PRINTER_EVENT_INITIALIZE: {
      hPrinter = openFullAccess(pszPrinterName);
      if (hPrinter == NULL) return FALSE;
      BOOL bDone = initializePrinter(hPrinter, TRUE);
      ClosePrinter(hPrinter);
      deleteUserPrinterData(NULL);
      return bDone;
    }
    default:
      return TRUE;
  }
}

BOOL isAuthToolInstalled(PDValue* pValue) {
  if (pValue == NULL || !pValue->hasCapability(CAPABILITY_AUTH_TOOL)) return FALSE;
  HRESULT hrInit = CoInitialize(NULL);
  // A thread already in the multi-threaded apartment can create the component
  // too.
  if (FAILED(hrInit) && hrInit != RPC_E_CHANGED_MODE) return FALSE;
  IUnknown* pTool = NULL;
  HRESULT hr = CoCreateInstance(kAuthToolClass, NULL, CLSCTX_INPROC_SERVER, kAuthToolInterface, (void**)&pTool);
  BOOL bInstalled = SUCCEEDED(hr) && pTool != NULL;
  if (pTool != NULL) pTool->Release();
  if (SUCCEEDED(hrInit)) CoUninitialize();
  return bInstalled;
}

BOOL queryJobAttributes(PDEVMODEW pDevmode, const BYTE* pAttributeInfo) {
  if (pDevmode == NULL || pAttributeInfo == NULL) return failWith(ERROR_INVALID_PARAMETER);
  DWORD dwPageOrder = ((const ATTRIBUTE_INFO_1*)pAttributeInfo)->dwDrvPageOrderFlags;
  DevmodeValues values(pDevmode, NULL, NULL);
  values.setBool(kDmBookletSetting, (dwPageOrder & BOOKLET_PRINT) != 0);
  return TRUE;
}

BOOL arePsFeaturesDisabled(HANDLE hPrinter) {
  PDValue value(hPrinter);
  return value.isPsFeatureDisabled(0);
}
