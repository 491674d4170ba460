// The model's capability and support values into the printer data, and the
// test for the outside authentication component.
#include "ui/capabilities.h"

#include <objbase.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#include "common/modelquery.h"
#include "common/pdvalue.h"
#include "ui/oumiset.h"

// These lines have always named the plug-in object's source.
static const CHAR kDbgSource[] = "oumplugi";

static const CHAR kMsgNoJcl[] = "Not support OUPF_FUNCID_GETSUPPORTTYPE_JCL. wPrnType=[%d]";
static const CHAR kMsgNoVestrel[] = "Not support OUPF_FUNCID_GETSUPPORTTYPE_VESTREL. wPrnType=[%d]";
static const CHAR kMsgNoVlFunc[] = "Not support OUPF_FUNCID_ISSUPPORTVLFUNC. wPrnType=[%d]";
static const CHAR kMsgNoSecurePrint[] = "Not support OUPF_FUNCID_GETSUPPORTTYPE_SECUREPRINT. wPrnType=[%d]";

// The outside authentication component.
static const CLSID kAuthToolClass = {0xF2A5AEC9, 0x686E, 0x4C95, {0xBD, 0x6D, 0xDD, 0x58, 0xDD, 0x40, 0xE3, 0xA7}};
static const IID kAuthToolInterface = {0xF8CEAD2F, 0xBF3E, 0x4DA0, {0xA9, 0x61, 0x29, 0x74, 0x14, 0xCF, 0xCA, 0x4C}};

// Stored when the model does not answer the JCL question.
#define JCL_FALLBACK 1

// 103, else 101 as 1 or 0; FALSE when the model answers neither.
static BOOL docServerType(WORD wPrinterType, WORD* pwType) {
  // A direct answer is stored as it comes; only the fallback question is reduced to 1 or 0. For
  // example, a fallback answer of 4 gives 1.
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

// Asks the model for each value and writes it at once, so a failure returns FALSE with the earlier
// values already stored. A missing JCL or secure print answer is logged and replaced by a default,
// while a missing document server answer ends the work before secure print is asked.
BOOL storeCapabilities(PDValue* pValue, WORD wPrinterType) {
  HANDLE hPrinter = pValue->printer();
  DWORD dwCapability = 0;
  callModel(OUPF_FUNCID_GETSUPPORTCAPABILITY, wPrinterType, NULL, &dwCapability);
  if (!pValue->setCapability(dwCapability)) return FALSE;
  if (!pValue->setSupportJobOwnerTool((dwCapability & CAPABILITY_AUTH_TOOL) != 0)) return FALSE;
  WORD wJcl = JCL_FALLBACK;
  if (!callModel(OUPF_FUNCID_GETSUPPORTTYPE_JCL, wPrinterType, NULL, &wJcl)) {
    DBGLOG(DBG_ERROR, kMsgNoJcl, wPrinterType);
    // Set again in case the failed call wrote to the variable.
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

// Tests by creating the component, not by looking for its registration. The capability bit is
// checked first, so COM is not started for printers without it.
BOOL isAuthToolInstalled(PDValue* pValue) {
  if (pValue == NULL || !pValue->hasCapability(CAPABILITY_AUTH_TOOL)) return FALSE;
  HRESULT hrInit = CoInitialize(NULL);
  // A thread already in the multi-threaded apartment can create the component
  // too.
  if (FAILED(hrInit) && hrInit != RPC_E_CHANGED_MODE) return FALSE;
  IUnknown* pTool = NULL;
  HRESULT hr = CoCreateInstance(kAuthToolClass, NULL, CLSCTX_INPROC_SERVER, kAuthToolInterface, (void**)&pTool);
  BOOL bInstalled = SUCCEEDED(hr) && pTool != NULL;
  // Released before CoUninitialize, which may unload the component's library.
  if (pTool != NULL) pTool->Release();
  // S_FALSE, COM already initialized on this thread, also needs its balancing call;
  // RPC_E_CHANGED_MODE took no reference and must not be balanced.
  if (SUCCEEDED(hrInit)) CoUninitialize();
  return bInstalled;
}
