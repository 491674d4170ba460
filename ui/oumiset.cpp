#include "ui/oumiset.h"

#include <winspool.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#include "common/devmode.h"
#include "common/modelquery.h"
#include "ui/uicntrl.h"
#include "common/pdnames.h"

static const CHAR kDbgSource[] = "oumiset";

static const WCHAR kUserModePrinterDriver[] = u"SPLUserModePrinterDriver";
static const WCHAR* const kNetAddress = kPdNetAddress;
static const WCHAR* const kSupportJcl = kPdSupportJcl;
static const WCHAR* const kSupportVestrel = kPdSupportVestrel;
static const WCHAR* const kSupportSecurePrint = kPdSupportSecurePrint;

static const CHAR kMsgNoDocServer[] = "Not support OUPF_FUNCID_ISSUPPORTTMFUNC. wPrnType=[%d]";

static BOOL setText(HANDLE hPrinter, LPCWSTR pszName, LPCWSTR pszText) {
  if (hPrinter == NULL || pszText == NULL) return FALSE;
  DWORD cbText = ((DWORD)lstrlenW(pszText) + 1) * sizeof(WCHAR);
  return SetPrinterDataW(hPrinter, (LPWSTR)pszName, REG_SZ, (LPBYTE)pszText, cbText) == ERROR_SUCCESS;
}

static BOOL setWord(HANDLE hPrinter, LPCWSTR pszName, WORD wValue) {
  if (hPrinter == NULL) return FALSE;
  DWORD dwValue = wValue;
  return SetPrinterDataW(hPrinter, (LPWSTR)pszName, REG_DWORD, (LPBYTE)&dwValue, sizeof(dwValue)) == ERROR_SUCCESS;
}

BOOL setUserModePrinterDriver(HANDLE hPrinter, LPCWSTR pszModuleName) {
  return setText(hPrinter, kUserModePrinterDriver, pszModuleName);
}

BOOL setNetAddress(HANDLE hPrinter, LPCWSTR pszAddress) { return setText(hPrinter, kNetAddress, pszAddress); }

BOOL setSupportJcl(HANDLE hPrinter, WORD wType) { return setWord(hPrinter, kSupportJcl, wType); }

BOOL setSupportVestrel(HANDLE hPrinter, WORD wType) { return setWord(hPrinter, kSupportVestrel, wType); }

BOOL setSupportSecurePrint(HANDLE hPrinter, WORD wType) { return setWord(hPrinter, kSupportSecurePrint, wType); }

BOOL getSupportVestrel(HANDLE hPrinter, WORD* pwType) {
  if (hPrinter == NULL || pwType == NULL) return FALSE;
  DWORD dwType = REG_NONE;
  DWORD dwValue = 0;
  DWORD cbNeeded = 0;
  if (GetPrinterDataW(hPrinter, (LPWSTR)kSupportVestrel, &dwType, (LPBYTE)&dwValue, sizeof(dwValue), &cbNeeded) !=
          ERROR_SUCCESS ||
      dwType != REG_DWORD || cbNeeded != sizeof(dwValue)) {
    return FALSE;
  }
  *pwType = (WORD)dwValue;
  return TRUE;
}

static BOOL printerTypeOf(HANDLE hPrinter, const OemDevmode* pDevmode, WORD* pwPrinterType) {
  if (pDevmode != NULL) {
    *pwPrinterType = getPrinterType(pDevmode);
    return TRUE;
  }
  return queryPrinterType(hPrinter, pwPrinterType);
}

BOOL getDocServerSupport(WORD* pwType, HANDLE hPrinter, const OemDevmode* pDevmode) {
  if (pwType == NULL || hPrinter == NULL) return FALSE;
  if (getSupportVestrel(hPrinter, pwType)) return TRUE;
  WORD wPrinterType = 0;
  if (!printerTypeOf(hPrinter, pDevmode, &wPrinterType)) return FALSE;
  WORD wType = 0;
  if (callModel(OUPF_FUNCID_GETSUPPORTTYPE_VESTREL, wPrinterType, NULL, &wType)) {
    *pwType = wType;
    return TRUE;
  }
  DWORD dwSupported = 0;
  if (callModel(OUPF_FUNCID_ISSUPPORTVLFUNC, wPrinterType, NULL, &dwSupported)) {
    *pwType = dwSupported != 0 ? 1 : 0;
    return TRUE;
  }
  DBGLOG(DBG_ERROR, kMsgNoDocServer, wPrinterType);
  return FALSE;
}

BOOL setDocServerDefault(HANDLE hPrinter, OemDevmode* pDevmode) {
  WORD wType = 0;
  if (pDevmode == NULL || !getDocServerSupport(&wType, hPrinter, pDevmode)) return FALSE;
  return setPaperSourceCode(pDevmode, 0);
}
