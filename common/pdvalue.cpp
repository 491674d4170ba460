#include "common/pdvalue.h"

#include <string.h>

#include "common/debuglog.h"
#include "common/memory.h"
#include "common/userstore.h"
#include "common/pdnames.h"
#ifdef KALP_KERNEL_MODE
#include <winddi.h>
#endif

static const CHAR kDbgSource[] = "pdvalue";

static const CHAR kMsgSetDefault[] = "Cannot set the default value.";
static const CHAR kMsgNotImplemented[] = "Currentry not implemented yet.";
static const CHAR kMsgInvalidSource[] = "Invalid DataSource type(%d).";
static const CHAR kMsgInsufficient[] = "Insufficient buffer size more than %d.";
static const CHAR kMsgInvalidSlot[] = "Invalid slot no = %d.";
static const CHAR kMsgDamaged[] = "Damaged value %S refused (type %d, %d bytes).";
static const CHAR kMsgNotRewritten[] = "Damaged value %S is not rewritten.";
static const CHAR kMsgReplaced[] = "Damaged value %S is replaced.";

static const WCHAR kSpecifyJobOwner[] = u"OEMSpecifyJobOwner";
static const WCHAR kJobOwnerName[] = u"OEMJobOwnerName";
static const WCHAR kJobOwnerPassword[] = u"OEMJobOwnerPassword";
static const WCHAR kSecurePrintUserName[] = u"OEMSecurePrintUserName";
static const WCHAR kSecurePrintPin[] = u"OEMSecurePrintPIN";
static const WCHAR kMailAddress[] = u"OEMMailAddress";
static const WCHAR kJobAccountMode[] = u"OEMJobAccountMode";
static const WCHAR kJobAccountInfo[] = u"OEMJobAccountInfo";
#ifndef KALP_OLDER_GENERATION
static const WCHAR kOutputDest[] = u"OEMOutputDest";
#endif
static const WCHAR kSupportCapability[] = u"OEMSupportCapability";
static const WCHAR kEnableFunction[] = u"OEMEnableFunction";
static const WCHAR kDisablePsFeatures[] = u"OEMDisablePSFeatures";
static const WCHAR* const kSupportJcl = kPdSupportJcl;
static const WCHAR* const kSupportVestrel = kPdSupportVestrel;
static const WCHAR* const kSupportSecurePrint = kPdSupportSecurePrint;
static const WCHAR kSupportJobOwnerTool[] = u"SupportJobOwnerTool";
static const WCHAR* const kPrinterId = kPdPrinterId;
static const WCHAR* const kLastCheckedPort = kPdLastCheckedPort;
static const WCHAR* const kNetAddress = kPdNetAddress;

static const BYTE kEmptyText[2] = {0, 0};
static const BYTE kZero16[PDVALUE_BINARY16_BYTES] = {};
static const BYTE kDword7[4] = {7, 0, 0, 0};
static const BYTE kDword1[4] = {1, 0, 0, 0};
static const BYTE kDword0[4] = {0, 0, 0, 0};
static const WCHAR kUnknownUser[] = u"UnknownUser";
static const BYTE kEnableFunctionDefault[PDVALUE_BINARY16_BYTES] = {2};
static const BYTE kOneByte1[1] = {1};

// Each known value: how it is stored (size 0: any) and its built-in default (none: NULL).
struct PDValueRow {
  LPCWSTR pszName;
  DWORD dwType;
  DWORD cbStored;
  const BYTE* pDefault;
  DWORD cbDefault;
};

static const PDValueRow kValueRows[] = {
    {kLastCheckedPort, REG_SZ, 0, kEmptyText, sizeof(kEmptyText)},
    {kPrinterId, REG_SZ, 0, kEmptyText, sizeof(kEmptyText)},
    {kSecurePrintUserName, REG_SZ, 0, kZero16, sizeof(kZero16)},
    {kSecurePrintPin, REG_SZ, 0, kZero16, sizeof(kZero16)},
    {kSpecifyJobOwner, REG_DWORD, sizeof(DWORD), kDword7, sizeof(kDword7)},
    {kJobOwnerName, REG_SZ, 0, (const BYTE*)kUnknownUser, sizeof(kUnknownUser)},
    {kJobOwnerPassword, REG_SZ, 0, kEmptyText, sizeof(kEmptyText)},
    {kNetAddress, REG_SZ, 0, kEmptyText, sizeof(kEmptyText)},
    {kDisablePsFeatures, REG_DWORD, sizeof(DWORD), kDword0, sizeof(kDword0)},
    {kSupportCapability, REG_BINARY, PDVALUE_BINARY16_BYTES, kZero16, sizeof(kZero16)},
    {kEnableFunction, REG_BINARY, PDVALUE_BINARY16_BYTES, kEnableFunctionDefault, sizeof(kEnableFunctionDefault)},
    {kJobAccountMode, REG_DWORD, sizeof(DWORD), kDword1, sizeof(kDword1)},
    {kMailAddress, REG_SZ, 0, kEmptyText, sizeof(kEmptyText)},
    {kSupportJobOwnerTool, REG_DWORD, sizeof(DWORD), kOneByte1, sizeof(kOneByte1)},
#ifndef KALP_OLDER_GENERATION
    {kOutputDest, REG_SZ, 0, kEmptyText, sizeof(kEmptyText)},
#endif
    {kJobAccountInfo, REG_MULTI_SZ, 0, NULL, 0},
    {kSupportJcl, REG_DWORD, sizeof(DWORD), NULL, 0},
    {kSupportVestrel, REG_DWORD, sizeof(DWORD), NULL, 0},
    {kSupportSecurePrint, REG_DWORD, sizeof(DWORD), NULL, 0},
};

static const LPCWSTR kSupportKindNames[] = {kSupportJcl, kSupportVestrel, kSupportSecurePrint};

static const PDValueRow* findRow(LPCWSTR pszName) {
  for (const PDValueRow& row : kValueRows) {
    if (wcscmp(row.pszName, pszName) == 0) return &row;
  }
  return NULL;
}

// Whether stored bytes are sound for their row: the type, the fixed size, and
// texts terminated within the bytes.
static BOOL isSoundStored(const PDValueRow* pRow, DWORD dwType, const BYTE* pData, DWORD cbData) {
  if (pRow == NULL) return TRUE;
  if (dwType != pRow->dwType) return FALSE;
  if (pRow->cbStored != 0) return cbData == pRow->cbStored;
  if (cbData < sizeof(WCHAR) || cbData % sizeof(WCHAR) != 0) return FALSE;
  DWORD cch = cbData / sizeof(WCHAR);
  WCHAR chLast;
  memcpy(&chLast, pData + (cch - 1) * sizeof(WCHAR), sizeof(WCHAR));
  if (dwType == REG_SZ) {
    for (DWORD i = 0; i < cch; i++) {
      WCHAR ch;
      memcpy(&ch, pData + i * sizeof(WCHAR), sizeof(WCHAR));
      if (ch == 0) return TRUE;
    }
    return FALSE;
  }
  // A list ends with an empty line within the bytes.
  if (chLast != 0) return FALSE;
  if (cch == 1) return TRUE;
  WCHAR chBefore;
  memcpy(&chBefore, pData + (cch - 2) * sizeof(WCHAR), sizeof(WCHAR));
  return chBefore == 0;
}

static BOOL copyDefault(LPCWSTR pszName, LPVOID pBuf, DWORD cbBuf) {
  for (const PDValueRow& row : kValueRows) {
    if (row.pDefault == NULL || wcscmp(row.pszName, pszName) != 0 || row.cbDefault > cbBuf) continue;
    memcpy(pBuf, row.pDefault, row.cbDefault);
    return TRUE;
  }
  return FALSE;
}

PDDefaultValue::~PDDefaultValue() {}

BOOL PDDefaultValue::getValue(LPCWSTR pszName, LPVOID pBuf, DWORD cbBuf, DWORD dwDataSource) {
  if (pszName == NULL || pBuf == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (dwDataSource != PDSOURCE_DEFAULT) return FALSE;
  return copyDefault(pszName, pBuf, cbBuf);
}

BOOL PDDefaultValue::hasCapability(DWORD) { return FALSE; }

BOOL PDDefaultValue::isFunctionEnabled(DWORD, DWORD, DWORD) { return FALSE; }

PDValue::PDValue(HANDLE hPrinter) : m_hPrinter(hPrinter), m_dwDefaultSource(PDSOURCE_PRINTER) {}

PDValue::~PDValue() {}

DWORD readPrinterData(HANDLE hPrinter, LPCWSTR pszName, LPDWORD pdwType, LPBYTE pData, DWORD cbData,
                      LPDWORD pcbNeeded) {
#ifdef KALP_KERNEL_MODE
  return EngGetPrinterData(hPrinter, (LPWSTR)pszName, pdwType, pData, cbData, pcbNeeded);
#else
  return GetPrinterDataW(hPrinter, (LPWSTR)pszName, pdwType, pData, cbData, pcbNeeded);
#endif
}

enum StoredRead { STORED_OK, STORED_MISSING, STORED_TOO_SMALL, STORED_DAMAGED };

// One stored value through a scratch block, so the caller's buffer changes
// only when the value is sound.
static StoredRead readStored(HANDLE hPrinter, LPCWSTR pszName, DWORD dwDataSource, LPVOID pBuf, DWORD cbBuf) {
  if (hPrinter == NULL) return STORED_MISSING;
  LPBYTE pScratch = NULL;
  if (cbBuf != 0 && !memAlloc(NULL, (void**)&pScratch, cbBuf)) return STORED_MISSING;
  DWORD dwType = REG_NONE;
  DWORD cbNeeded = 0;
  DWORD dwResult;
  if (dwDataSource == PDSOURCE_PRINTER) {
    dwResult = readPrinterData(hPrinter, pszName, &dwType, pScratch, cbBuf, &cbNeeded);
  } else {
#ifdef KALP_KERNEL_MODE
    // No per-user store reaches the engine: these sources give the defaults.
    dwResult = ERROR_FILE_NOT_FOUND;
#else
    dwResult = readUserOrDefaultValue(hPrinter, pszName, &dwType, pScratch, cbBuf, &cbNeeded,
                                      dwDataSource == PDSOURCE_PRINTER_DEFAULT);
#endif
  }
  StoredRead read = STORED_MISSING;
  if (dwResult == ERROR_MORE_DATA) {
    DBGLOG(DBG_ERROR, kMsgInsufficient, (int)cbNeeded);
    read = STORED_TOO_SMALL;
  } else if (dwResult == ERROR_SUCCESS) {
    if (cbNeeded > cbBuf || !isSoundStored(findRow(pszName), dwType, pScratch, cbNeeded)) {
      DBGLOG(DBG_ERROR, kMsgDamaged, pszName, (int)dwType, (int)cbNeeded);
      read = STORED_DAMAGED;
    } else {
      if (cbNeeded != 0) memcpy(pBuf, pScratch, cbNeeded);
      read = STORED_OK;
    }
  }
  if (pScratch != NULL) memFree(pScratch);
  return read;
}

BOOL PDValue::readValue(LPCWSTR pszName, LPVOID pBuf, DWORD cbBuf, DWORD dwDataSource, BOOL* pbDamaged) {
  *pbDamaged = FALSE;
  if (pszName == NULL || pBuf == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  StoredRead read;
  switch (dwDataSource) {
    case PDSOURCE_DEFAULT:
      return copyDefault(pszName, pBuf, cbBuf);
    case PDSOURCE_PRINTER:
    case PDSOURCE_PRINTER_DEFAULT:
      read = readStored(m_hPrinter, pszName, dwDataSource, pBuf, cbBuf);
      break;
    case PDSOURCE_USER:
      read = readStored(m_hPrinter, pszName, PDSOURCE_USER, pBuf, cbBuf);
      if (read == STORED_MISSING || read == STORED_DAMAGED) {
        *pbDamaged = read == STORED_DAMAGED;
        read = readStored(m_hPrinter, pszName, PDSOURCE_PRINTER_DEFAULT, pBuf, cbBuf);
      }
      break;
    case PDSOURCE_RESERVED:
      DBGLOG(DBG_ERROR, kMsgNotImplemented);
      return FALSE;
    default:
      DBGLOG(DBG_ERROR, kMsgInvalidSource, (int)dwDataSource);
      return FALSE;
  }
  if (read == STORED_OK) return TRUE;
  if (read == STORED_TOO_SMALL) return FALSE;
  if (read == STORED_DAMAGED) *pbDamaged = TRUE;
  return copyDefault(pszName, pBuf, cbBuf);
}

BOOL PDValue::getValue(LPCWSTR pszName, LPVOID pBuf, DWORD cbBuf, DWORD dwDataSource) {
  BOOL bDamaged;
  return readValue(pszName, pBuf, cbBuf, dwDataSource, &bDamaged);
}

BOOL PDValue::getSlot(const BYTE* pValue, DWORD dwSlot, LPDWORD pdwOut) {
  if (dwSlot < 1 || dwSlot > PDVALUE_SLOTS) {
    DBGLOG(DBG_ERROR, kMsgInvalidSlot, (int)dwSlot);
    return FALSE;
  }
  if (pValue == NULL || pdwOut == NULL) return FALSE;
  memcpy(pdwOut, pValue + (dwSlot - 1) * sizeof(DWORD), sizeof(DWORD));
  return TRUE;
}

DWORD PDValue::psFeatureBit(DWORD dwFeature) {
  if (dwFeature == 0) return 0x1;
  if (dwFeature == 1) return 0x80000000;
  return 0;
}

WORD PDValue::getSpecifyJobOwner(DWORD dwDataSource) {
  DWORD dwMode = 2;
  getValue(kSpecifyJobOwner, &dwMode, sizeof(dwMode), dwDataSource);
  return LOWORD(dwMode);
}

WORD PDValue::getSpecifyJobOwnerDefaultSource() { return getSpecifyJobOwner(m_dwDefaultSource); }

BOOL PDValue::getJobOwnerName(LPWSTR pszBuf, DWORD cbBuf, DWORD dwDataSource) {
  return getValue(kJobOwnerName, pszBuf, cbBuf, dwDataSource);
}

BOOL PDValue::getJobOwnerPassword(LPWSTR pszBuf, DWORD cbBuf, DWORD dwDataSource) {
  return getValue(kJobOwnerPassword, pszBuf, cbBuf, dwDataSource);
}

BOOL PDValue::getSecurePrintUserName(LPWSTR pszBuf, DWORD cbBuf, DWORD dwDataSource) {
  return getValue(kSecurePrintUserName, pszBuf, cbBuf, dwDataSource);
}

BOOL PDValue::getSecurePrintPin(LPWSTR pszBuf, DWORD cbBuf, DWORD dwDataSource) {
  return getValue(kSecurePrintPin, pszBuf, cbBuf, dwDataSource);
}

BOOL PDValue::getMailAddress(LPWSTR pszBuf, DWORD cbBuf, DWORD dwDataSource) {
  return getValue(kMailAddress, pszBuf, cbBuf, dwDataSource);
}

#ifndef KALP_OLDER_GENERATION
BOOL PDValue::getOutputDest(LPWSTR pszBuf, DWORD cbBuf, DWORD dwDataSource) {
  return getValue(kOutputDest, pszBuf, cbBuf, dwDataSource);
}
#endif

DWORD PDValue::getJobAccountMode(DWORD dwDataSource) {
  DWORD dwMode = 0;
  getValue(kJobAccountMode, &dwMode, sizeof(dwMode), dwDataSource);
  return dwMode;
}

DWORD PDValue::getJobAccountModeDefaultSource() { return getJobAccountMode(m_dwDefaultSource); }

WORD PDValue::getSupportKind(DWORD dwKind) {
  if (dwKind >= sizeof(kSupportKindNames) / sizeof(kSupportKindNames[0])) return 0;
  DWORD dwValue = 0;
  getValue(kSupportKindNames[dwKind], &dwValue, sizeof(dwValue), PDSOURCE_PRINTER);
  return LOWORD(dwValue);
}

DWORD PDValue::getCapability() {
  BYTE abValue[PDVALUE_BINARY16_BYTES];
  DWORD dwCapability = 0;
  if (!getValue(kSupportCapability, abValue, sizeof(abValue), PDSOURCE_PRINTER)) return 0;
  getSlot(abValue, 1, &dwCapability);
  return dwCapability;
}

BOOL PDValue::hasCapability(DWORD dwMask) { return (getCapability() & dwMask) != 0; }

BOOL PDValue::isFunctionEnabled(DWORD dwMask, DWORD dwSlot, DWORD dwDataSource) {
  BYTE abValue[PDVALUE_BINARY16_BYTES] = {};
  DWORD dwBits = 0;
  if (dwSlot < 1 || dwSlot > PDVALUE_SLOTS) return getSlot(abValue, dwSlot, &dwBits);
  if (!getValue(kEnableFunction, abValue, sizeof(abValue), dwDataSource)) return FALSE;
  return getSlot(abValue, dwSlot, &dwBits) && (dwBits & dwMask) != 0;
}

BOOL PDValue::isMailNotifyEnabled(DWORD dwDataSource) { return isFunctionEnabled(0x1, 1, dwDataSource); }

BOOL PDValue::isAuthToolInUse(DWORD dwDataSource) { return isFunctionEnabled(0x2, 1, dwDataSource); }

BOOL PDValue::isPsFeatureDisabled(DWORD dwFeature) {
  DWORD dwValue = 0;
  getValue(kDisablePsFeatures, &dwValue, sizeof(dwValue), PDSOURCE_PRINTER);
  return (dwValue & psFeatureBit(dwFeature)) != 0 || (LONG)dwValue < 0;
}

BOOL PDValue::setPrinterValue(LPCWSTR pszName, DWORD dwType, const BYTE* pData, DWORD cbData) {
  if (m_hPrinter == NULL) return FALSE;
  if (SetPrinterDataW(m_hPrinter, (LPWSTR)pszName, dwType, (LPBYTE)pData, cbData) == ERROR_SUCCESS) return TRUE;
  // The caller's handle may lack administrative access: retry on a fully privileged one.
  DWORD cbNeeded = 0;
  GetPrinterW(m_hPrinter, 4, NULL, 0, &cbNeeded);
  if (cbNeeded < sizeof(PRINTER_INFO_4W)) return FALSE;
  PRINTER_INFO_4W* pInfo = NULL;
  if (!memAlloc(NULL, (void**)&pInfo, cbNeeded)) return FALSE;
  BOOL bResult = FALSE;
  HANDLE hAdmin = NULL;
  PRINTER_DEFAULTSW defaults = {NULL, NULL, PRINTER_ALL_ACCESS};
  if (GetPrinterW(m_hPrinter, 4, (LPBYTE)pInfo, cbNeeded, &cbNeeded) && pInfo->pPrinterName != NULL &&
      OpenPrinterW(pInfo->pPrinterName, &hAdmin, &defaults)) {
    bResult = SetPrinterDataW(hAdmin, (LPWSTR)pszName, dwType, (LPBYTE)pData, cbData) == ERROR_SUCCESS;
    ClosePrinter(hAdmin);
  }
  memFree(pInfo);
  return bResult;
}

BOOL PDValue::setValue(LPCWSTR pszName, DWORD dwType, const BYTE* pData, DWORD cbData, DWORD dwDataSource) {
  if (pszName == NULL || (pData == NULL && cbData != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  switch (dwDataSource) {
    case PDSOURCE_DEFAULT:
      DBGLOG(DBG_ERROR, kMsgSetDefault);
      return FALSE;
    case PDSOURCE_PRINTER:
      return setPrinterValue(pszName, dwType, pData, cbData);
    case PDSOURCE_USER:
    case PDSOURCE_PRINTER_DEFAULT:
      return writeUserOrDefaultValue(m_hPrinter, pszName, dwType, pData, cbData,
                                     dwDataSource == PDSOURCE_PRINTER_DEFAULT) == ERROR_SUCCESS;
    case PDSOURCE_RESERVED:
      DBGLOG(DBG_ERROR, kMsgNotImplemented);
      return FALSE;
    default:
      DBGLOG(DBG_ERROR, kMsgInvalidSource, (int)dwDataSource);
      return FALSE;
  }
}

BOOL PDValue::setString(LPCWSTR pszName, LPCWSTR pszText, DWORD dwDataSource) {
  if (pszText == NULL) return FALSE;
  DWORD cbText = ((DWORD)lstrlenW(pszText) + 1) * sizeof(WCHAR);
  return setValue(pszName, REG_SZ, (const BYTE*)pszText, cbText, dwDataSource);
}

BOOL PDValue::setJobOwnerName(LPCWSTR pszText, DWORD dwDataSource) {
  return setString(kJobOwnerName, pszText, dwDataSource);
}

BOOL PDValue::setJobOwnerPassword(LPCWSTR pszText, DWORD dwDataSource) {
  return setString(kJobOwnerPassword, pszText, dwDataSource);
}

BOOL PDValue::setSecurePrintUserName(LPCWSTR pszText, DWORD dwDataSource) {
  return setString(kSecurePrintUserName, pszText, dwDataSource);
}

BOOL PDValue::setSecurePrintPin(LPCWSTR pszText, DWORD dwDataSource) {
  return setString(kSecurePrintPin, pszText, dwDataSource);
}

BOOL PDValue::setMailAddress(LPCWSTR pszText, DWORD dwDataSource) {
  return setString(kMailAddress, pszText, dwDataSource);
}

#ifndef KALP_OLDER_GENERATION
BOOL PDValue::setOutputDest(LPCWSTR pszText, DWORD dwDataSource) {
  return setString(kOutputDest, pszText, dwDataSource);
}
#endif

BOOL PDValue::setSpecifyJobOwner(WORD wMode, DWORD dwDataSource) {
  DWORD dwMode = wMode;
  return setValue(kSpecifyJobOwner, REG_DWORD, (const BYTE*)&dwMode, sizeof(dwMode), dwDataSource);
}

BOOL PDValue::setJobAccountMode(DWORD dwMode, DWORD dwDataSource) {
  return setValue(kJobAccountMode, REG_DWORD, (const BYTE*)&dwMode, sizeof(dwMode), dwDataSource);
}

BOOL PDValue::setSupportJobOwnerTool(BOOL bPresent) {
  DWORD dwValue = bPresent ? 1 : 0;
  return setValue(kSupportJobOwnerTool, REG_DWORD, (const BYTE*)&dwValue, sizeof(dwValue), m_dwDefaultSource);
}

BOOL PDValue::setBinary16(LPCWSTR pszName, const BYTE* pValue, DWORD dwDataSource) {
  if (pValue == NULL) return FALSE;
  return setValue(pszName, REG_BINARY, pValue, PDVALUE_BINARY16_BYTES, dwDataSource);
}

// A damaged stored value reads as the default and a too-long one leaves the
// zeros, so either is replaced whole: left in place, every later job would
// read capability 0.
BOOL PDValue::setCapability(DWORD dwCapability) {
  BYTE abValue[PDVALUE_BINARY16_BYTES] = {};
  BOOL bDamaged = FALSE;
  readValue(kSupportCapability, abValue, sizeof(abValue), PDSOURCE_PRINTER, &bDamaged);
  if (bDamaged) DBGLOG(DBG_ERROR, kMsgReplaced, kSupportCapability);
  memcpy(abValue, &dwCapability, sizeof(dwCapability));
  return setBinary16(kSupportCapability, abValue, PDSOURCE_PRINTER);
}

BOOL PDValue::setFunctionBits(DWORD dwMask, DWORD dwSlot, BOOL bSet, DWORD dwDataSource) {
  BYTE abValue[PDVALUE_BINARY16_BYTES] = {};
  DWORD dwBits = 0;
  if (!getSlot(abValue, dwSlot, &dwBits)) return FALSE;
  BOOL bDamaged = FALSE;
  readValue(kEnableFunction, abValue, sizeof(abValue), dwDataSource, &bDamaged);
  if (bDamaged) {
    DBGLOG(DBG_ERROR, kMsgNotRewritten, kEnableFunction);
    return FALSE;
  }
  getSlot(abValue, dwSlot, &dwBits);
  dwBits = bSet ? (dwBits | dwMask) : (dwBits & ~dwMask);
  memcpy(abValue + (dwSlot - 1) * sizeof(DWORD), &dwBits, sizeof(dwBits));
  return setBinary16(kEnableFunction, abValue, dwDataSource);
}

BOOL PDValue::setMailNotifyEnabled(BOOL bOn, DWORD dwDataSource) { return setFunctionBits(0x1, 1, bOn, dwDataSource); }

BOOL PDValue::setAuthToolInUse(BOOL bOn, DWORD dwDataSource) { return setFunctionBits(0x2, 1, bOn, dwDataSource); }

BOOL PDValue::setPsFeatureBit(DWORD dwFeature, BOOL bDisable) {
  DWORD dwValue = 0;
  BOOL bDamaged = FALSE;
  readValue(kDisablePsFeatures, &dwValue, sizeof(dwValue), PDSOURCE_PRINTER, &bDamaged);
  if (bDamaged) {
    DBGLOG(DBG_ERROR, kMsgNotRewritten, kDisablePsFeatures);
    return FALSE;
  }
  DWORD dwBit = psFeatureBit(dwFeature);
  dwValue = bDisable ? (dwValue | dwBit) : (dwValue & ~dwBit);
  return setValue(kDisablePsFeatures, REG_DWORD, (const BYTE*)&dwValue, sizeof(dwValue), PDSOURCE_PRINTER);
}

BOOL PDValue::enablePsFeature(DWORD dwFeature) { return setPsFeatureBit(dwFeature, FALSE); }

BOOL PDValue::disablePsFeature(DWORD dwFeature) { return setPsFeatureBit(dwFeature, TRUE); }

// The stored lines: "Flags" in decimal first, then the ten texts in record order.
static const WCHAR kAccountFlags[] = u"Flags";
static const WCHAR kAccountNumberLine[] = u"%s=%d";
static const WCHAR kAccountTextLine[] = u"%s=%s";

struct AccountField {
  LPCWSTR pszName;
  DWORD dwOffset;
  DWORD cchField;
};

static const AccountField kAccountFields[] = {
    {u"UserId", offsetof(JobAccountInfo, szUserId), JOBACCOUNT_ID_CHARS},
    {u"AccountId", offsetof(JobAccountInfo, szAccountId), JOBACCOUNT_ID_CHARS},
    {u"Password", offsetof(JobAccountInfo, szPassword), JOBACCOUNT_PASSWORD_CHARS},
    {u"ChargeUserId", offsetof(JobAccountInfo, szChargeUserId), JOBACCOUNT_ID_CHARS},
    {u"ChargePassword", offsetof(JobAccountInfo, szChargePassword), JOBACCOUNT_PASSWORD_CHARS},
    {u"PopupUserId", offsetof(JobAccountInfo, szPopupUserId), JOBACCOUNT_ID_CHARS},
    {u"PopupAccountId", offsetof(JobAccountInfo, szPopupAccountId), JOBACCOUNT_ID_CHARS},
    {u"PopupPassword", offsetof(JobAccountInfo, szPopupPassword), JOBACCOUNT_PASSWORD_CHARS},
    {u"PopupChargeUserId", offsetof(JobAccountInfo, szPopupChargeUserId), JOBACCOUNT_ID_CHARS},
    {u"PopupChargePassword", offsetof(JobAccountInfo, szPopupChargePassword), JOBACCOUNT_PASSWORD_CHARS},
};

void resetJobAccountInfo(JobAccountInfo* pInfo) {
  if (pInfo == NULL) return;
  memset(pInfo, 0, sizeof(*pInfo));
  pInfo->dwFlags = JOBACCOUNT_FLAGS_DEFAULT;
}

// The text behind "name=" when the line starts with it, else NULL.
static LPCWSTR valueAfter(LPCWSTR pszLine, LPCWSTR pszName) {
  size_t cchName = wcslen(pszName);
  if (wcsncmp(pszLine, pszName, cchName) != 0 || pszLine[cchName] != u'=') return NULL;
  return pszLine + cchName + 1;
}

// Decimal digits, with the sign that the stored form gives flags of bit 31; 32 bits.
static BOOL parseFlags(LPCWSTR psz, LPDWORD pdwFlags) {
  BOOL bNegative = *psz == u'-';
  if (bNegative) psz++;
  if (*psz == 0) return FALSE;
  ULONGLONG ullValue = 0;
  for (; *psz != 0; psz++) {
    if (*psz < u'0' || *psz > u'9') return FALSE;
    ullValue = ullValue * 10 + (ULONGLONG)(*psz - u'0');
    if (ullValue > 0xFFFFFFFFULL) return FALSE;
  }
  if (bNegative && ullValue > 0x80000000ULL) return FALSE;
  *pdwFlags = bNegative ? (DWORD)(0 - (DWORD)ullValue) : (DWORD)ullValue;
  return TRUE;
}

BOOL PDValue::getJobAccountInfo(JobAccountInfo* pInfo, DWORD dwDataSource) {
  if (pInfo == NULL) return FALSE;
  resetJobAccountInfo(pInfo);
  if (dwDataSource == PDSOURCE_DEFAULT) return TRUE;
  WCHAR szList[JOBACCOUNT_LIST_BYTES / sizeof(WCHAR)] = {};
  if (!getValue(kJobAccountInfo, szList, sizeof(szList), dwDataSource)) szList[0] = 0;
  // The read was checked to end with an empty line, so every line is terminated.
  for (LPCWSTR pszLine = szList; *pszLine != 0; pszLine += wcslen(pszLine) + 1) {
    LPCWSTR pszValue = valueAfter(pszLine, kAccountFlags);
    DWORD dwFlags = 0;
    if (pszValue != NULL) {
      if (parseFlags(pszValue, &dwFlags)) pInfo->dwFlags = dwFlags;
      continue;
    }
    for (const AccountField& field : kAccountFields) {
      pszValue = valueAfter(pszLine, field.pszName);
      if (pszValue == NULL) continue;
      lstrcpynW((LPWSTR)((LPBYTE)pInfo + field.dwOffset), pszValue, (int)field.cchField);
      break;
    }
  }
  return TRUE;
}

BOOL PDValue::setJobAccountInfo(const JobAccountInfo* pInfo, DWORD dwDataSource) {
  if (pInfo == NULL) return FALSE;
  WCHAR szList[JOBACCOUNT_LIST_BYTES / sizeof(WCHAR)];
  DWORD cchList = sizeof(szList) / sizeof(WCHAR);
  // Room is kept for the final terminator.
  int cch = _snwprintf(szList, cchList - 1, kAccountNumberLine, kAccountFlags, (int)pInfo->dwFlags);
  if (cch < 0) return FALSE;
  DWORD cchUsed = (DWORD)cch + 1;
  for (const AccountField& field : kAccountFields) {
    WCHAR szField[JOBACCOUNT_ID_CHARS];
    lstrcpynW(szField, (LPCWSTR)((const BYTE*)pInfo + field.dwOffset), (int)field.cchField);
    cch = _snwprintf(szList + cchUsed, cchList - 1 - cchUsed, kAccountTextLine, field.pszName, szField);
    if (cch < 0) return FALSE;
    cchUsed += (DWORD)cch + 1;
  }
  szList[cchUsed++] = 0;
  return setValue(kJobAccountInfo, REG_MULTI_SZ, (const BYTE*)szList, cchUsed * sizeof(WCHAR), dwDataSource);
}

PDValueHolder::PDValueHolder(HANDLE hPrinter) : m_pValue(new PDValue(hPrinter)) {}

PDValueHolder::~PDValueHolder() { delete m_pValue; }

static const CHAR kDocNameAuto[] = "Auto";
static const CHAR kDocNameInput[] = "Input";

LPCSTR PDValueHolder::getSpecifyDocNameDefault() {
  WORD wSupport = m_pValue != NULL ? m_pValue->getSupportKind(PDSUPPORT_SECUREPRINT) : 0;
  return (wSupport == 2 || wSupport == 3 || wSupport == 5 || wSupport == 6) ? kDocNameAuto : kDocNameInput;
}
