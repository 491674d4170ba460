// Printer data values: named per-printer and per-user settings read and
// written through numbered data sources with fallbacks, and typed accessors.
#pragma once

#include <windows.h>
#include <winspool.h>

struct OemDevmode;

// Data sources.
#define PDSOURCE_DEFAULT 0
#define PDSOURCE_PRINTER 1
#define PDSOURCE_USER 2
#define PDSOURCE_PRINTER_DEFAULT 3
#define PDSOURCE_RESERVED 4

#define PDVALUE_BINARY16_BYTES 16
#define PDVALUE_SLOTS 4
#define JOBACCOUNT_LIST_BYTES 2048
#define JOBACCOUNT_FLAGS_DEFAULT 0x1C

#define PDSUPPORT_JCL 0
#define PDSUPPORT_VESTREL 1
#define PDSUPPORT_SECUREPRINT 2

#define JOBACCOUNT_ID_CHARS 33
#define JOBACCOUNT_PASSWORD_CHARS 17

// The accounting record of "OEMJobAccountInfo", also item 15 of the job attribute set.
struct JobAccountInfo {
  DWORD dwFlags;
  WCHAR szUserId[JOBACCOUNT_ID_CHARS];
  WCHAR szAccountId[JOBACCOUNT_ID_CHARS];
  WCHAR szPassword[JOBACCOUNT_PASSWORD_CHARS];
  WCHAR szChargeUserId[JOBACCOUNT_ID_CHARS];
  WCHAR szChargePassword[JOBACCOUNT_PASSWORD_CHARS];
  WCHAR szPopupUserId[JOBACCOUNT_ID_CHARS];
  WCHAR szPopupAccountId[JOBACCOUNT_ID_CHARS];
  WCHAR szPopupPassword[JOBACCOUNT_PASSWORD_CHARS];
  WCHAR szPopupChargeUserId[JOBACCOUNT_ID_CHARS];
  WCHAR szPopupChargePassword[JOBACCOUNT_PASSWORD_CHARS];
};
static_assert(sizeof(JobAccountInfo) == 536, "JobAccountInfo is 536 bytes");
static_assert(offsetof(JobAccountInfo, szUserId) == 4 && offsetof(JobAccountInfo, szAccountId) == 70 &&
                  offsetof(JobAccountInfo, szPassword) == 136 && offsetof(JobAccountInfo, szChargeUserId) == 170 &&
                  offsetof(JobAccountInfo, szChargePassword) == 236 && offsetof(JobAccountInfo, szPopupUserId) == 270 &&
                  offsetof(JobAccountInfo, szPopupAccountId) == 336 &&
                  offsetof(JobAccountInfo, szPopupPassword) == 402 &&
                  offsetof(JobAccountInfo, szPopupChargeUserId) == 436 &&
                  offsetof(JobAccountInfo, szPopupChargePassword) == 502,
              "JobAccountInfo field offsets");

// Flags 0x1C and every text empty.
void resetJobAccountInfo(JobAccountInfo* pInfo);

// One stored printer data value, GetPrinterDataW's answer; the kernel-mode
// build asks the graphics engine (EngGetPrinterData) instead.
DWORD readPrinterData(HANDLE hPrinter, LPCWSTR pszName, LPDWORD pdwType, LPBYTE pData, DWORD cbData,
                      LPDWORD pcbNeeded);

// The built-in defaults only.
class PDDefaultValue {
 public:
  virtual ~PDDefaultValue();
  // Source 0 only: the first default row of that name that fits the buffer.
  virtual BOOL getValue(LPCWSTR pszName, LPVOID pBuf, DWORD cbBuf, DWORD dwDataSource);
  virtual BOOL hasCapability(DWORD dwMask);
  virtual BOOL isFunctionEnabled(DWORD dwMask, DWORD dwSlot, DWORD dwDataSource);
};

// The values of one printer; the handle stays the caller's.
class PDValue : public PDDefaultValue {
 public:
  explicit PDValue(HANDLE hPrinter);
  ~PDValue() override;

  // A stored value of a known name with the wrong type or size counts as
  // missing (logged); the buffer is untouched on failure.
  BOOL getValue(LPCWSTR pszName, LPVOID pBuf, DWORD cbBuf, DWORD dwDataSource) override;
  BOOL hasCapability(DWORD dwMask) override;
  BOOL isFunctionEnabled(DWORD dwMask, DWORD dwSlot, DWORD dwDataSource) override;

  WORD getSpecifyJobOwner(DWORD dwDataSource);
  WORD getSpecifyJobOwnerDefaultSource();
  BOOL getJobOwnerName(LPWSTR pszBuf, DWORD cbBuf, DWORD dwDataSource);
  BOOL getJobOwnerPassword(LPWSTR pszBuf, DWORD cbBuf, DWORD dwDataSource);
  BOOL getSecurePrintUserName(LPWSTR pszBuf, DWORD cbBuf, DWORD dwDataSource);
  BOOL getSecurePrintPin(LPWSTR pszBuf, DWORD cbBuf, DWORD dwDataSource);
  BOOL getMailAddress(LPWSTR pszBuf, DWORD cbBuf, DWORD dwDataSource);
#ifndef KALP_OLDER_GENERATION
  BOOL getOutputDest(LPWSTR pszBuf, DWORD cbBuf, DWORD dwDataSource);
#endif
  DWORD getJobAccountMode(DWORD dwDataSource);
  DWORD getJobAccountModeDefaultSource();
  BOOL getJobAccountInfo(JobAccountInfo* pInfo, DWORD dwDataSource);
  WORD getSupportKind(DWORD dwKind);
  DWORD getCapability();
  BOOL isMailNotifyEnabled(DWORD dwDataSource);
  BOOL isAuthToolInUse(DWORD dwDataSource);
  BOOL isPsFeatureDisabled(DWORD dwFeature);
  // A slot 1..4 of a 16-byte value; another number is logged and gives none.
  static BOOL getSlot(const BYTE* pValue, DWORD dwSlot, LPDWORD pdwOut);
  static DWORD psFeatureBit(DWORD dwFeature);

  BOOL setValue(LPCWSTR pszName, DWORD dwType, const BYTE* pData, DWORD cbData, DWORD dwDataSource);
  BOOL setString(LPCWSTR pszName, LPCWSTR pszText, DWORD dwDataSource);
  BOOL setJobOwnerName(LPCWSTR pszText, DWORD dwDataSource);
  BOOL setJobOwnerPassword(LPCWSTR pszText, DWORD dwDataSource);
  BOOL setSecurePrintUserName(LPCWSTR pszText, DWORD dwDataSource);
  BOOL setSecurePrintPin(LPCWSTR pszText, DWORD dwDataSource);
  BOOL setMailAddress(LPCWSTR pszText, DWORD dwDataSource);
#ifndef KALP_OLDER_GENERATION
  BOOL setOutputDest(LPCWSTR pszText, DWORD dwDataSource);
#endif
  BOOL setSpecifyJobOwner(WORD wMode, DWORD dwDataSource);
  BOOL setJobAccountMode(DWORD dwMode, DWORD dwDataSource);
  BOOL setJobAccountInfo(const JobAccountInfo* pInfo, DWORD dwDataSource);
  BOOL setSupportJobOwnerTool(BOOL bPresent);
  BOOL setBinary16(LPCWSTR pszName, const BYTE* pValue, DWORD dwDataSource);
  // Read-modify-write of slot 1; a stored value that is damaged or too long is
  // replaced by the default's 16 bytes around it (the refusal is logged).
  BOOL setCapability(DWORD dwCapability);
  BOOL setFunctionBits(DWORD dwMask, DWORD dwSlot, BOOL bSet, DWORD dwDataSource);
  BOOL setMailNotifyEnabled(BOOL bOn, DWORD dwDataSource);
  BOOL setAuthToolInUse(BOOL bOn, DWORD dwDataSource);
  BOOL enablePsFeature(DWORD dwFeature);
  BOOL disablePsFeature(DWORD dwFeature);

  HANDLE printer() const { return m_hPrinter; }
  DWORD defaultSource() const { return m_dwDefaultSource; }
  void setDefaultSource(DWORD dwDataSource) { m_dwDefaultSource = dwDataSource; }

 private:
  // As getValue; *pbDamaged tells a refused stored value from a missing one.
  BOOL readValue(LPCWSTR pszName, LPVOID pBuf, DWORD cbBuf, DWORD dwDataSource, BOOL* pbDamaged);
  BOOL setPrinterValue(LPCWSTR pszName, DWORD dwType, const BYTE* pData, DWORD cbData);
  BOOL setPsFeatureBit(DWORD dwFeature, BOOL bDisable);

  HANDLE m_hPrinter;
  DWORD m_dwDefaultSource;
};

// Owns a PDValue for a while; value() is NULL when the allocation failed.
class PDValueHolder {
 public:
  explicit PDValueHolder(HANDLE hPrinter);
  ~PDValueHolder();
  PDValueHolder(const PDValueHolder&) = delete;
  PDValueHolder& operator=(const PDValueHolder&) = delete;

  PDValue* value() const { return m_pValue; }
  // "Auto" for secure-print support 2, 3, 5 or 6, else "Input".
  LPCSTR getSpecifyDocNameDefault();

 private:
  PDValue* m_pValue;
};
