// The job attribute set, its item block and its serialised form.
#include "common/jobinfo.h"

#include <string.h>
#include <winspool.h>

#include "common/coremain.h"
#include "common/jclcontext.h"
#include "common/memory.h"
#include "common/pdvalue.h"

static const CHAR kUnknownUser[] = "UnknownUser";
static const CHAR kUnknownHost[] = "UnknownHost";

// GetUserNameW and GetComputerNameW buffers, in characters.
#define USER_NAME_CHARS 257
#define COMPUTER_NAME_CHARS 16
// Printer data texts are read into 512 bytes; one more character stays 0.
#define VALUE_TEXT_BYTES 512
#define STRING_ITEM_MAX_BYTES 261
// Items 13 and 14, the attribute strings of the job-owner library.
#define ATTRIBUTE_ITEM_BYTES 64

#define OWNER_MODES_OF_PRINTER_DATA ((1u << 0) | (1u << 1) | (1u << 3) | (1u << 4))
#define ACCOUNT_FLAG_PER_JOB 0x2
#define ACCOUNT_FLAG_POPUP_CHARGE 0x20
#define CAPABILITY_ACCOUNTING 0x20000

struct JobInfoItemSpec {
  DWORD dwType;
  DWORD cbCapacity;
};

static constexpr JobInfoItemSpec kItemTable[JOBINFO_ITEM_COUNT + 1] = {
    {0, 0},
    {JOBINFO_TYPE_DWORD, 4},     // spooler job id
    {JOBINFO_TYPE_STRING, 261},  // document name
    {JOBINFO_TYPE_STRING, 257},  // user name
    {JOBINFO_TYPE_STRING, 33},   // printer name
    {JOBINFO_TYPE_STRING, 16},   // host name
    {JOBINFO_TYPE_STRING, 261},  // port name
    {JOBINFO_TYPE_WORD, 2},      // pages per sheet
    {JOBINFO_TYPE_WORD, 2},      // reserved
    {JOBINFO_TYPE_STRING, 129},  // document-monitor id
    {JOBINFO_TYPE_STRING, 81},   // output destination
    {JOBINFO_TYPE_STRING, 64},   // job owner name
    {JOBINFO_TYPE_STRING, 64},   // job owner password, scrambled
    {JOBINFO_TYPE_STRING, 64},   // job-owner attribute string
    {JOBINFO_TYPE_STRING, 64},   // host-address attribute string
    {JOBINFO_TYPE_RECORD, 536},  // accounting record
    {JOBINFO_TYPE_STRING, 64},   // secure-print user
    {JOBINFO_TYPE_STRING, 64},   // secure-print PIN, scrambled
    {JOBINFO_TYPE_STRING, 64},   // job-header document name
    {JOBINFO_TYPE_STRING, 129},  // mail address
};

static constexpr DWORD capacitySum() {
  DWORD cb = 0;
  for (const JobInfoItemSpec& spec : kItemTable) cb += spec.cbCapacity;
  return cb;
}
static constexpr bool stringsFit() {
  for (const JobInfoItemSpec& spec : kItemTable)
    if (spec.dwType == JOBINFO_TYPE_STRING && spec.cbCapacity > STRING_ITEM_MAX_BYTES) return false;
  return true;
}
static_assert(capacitySum() == JOBINFO_DATA_BYTES, "item capacities fill the data area");
static_assert(stringsFit(), "string items fit the conversion buffer");
static_assert(sizeof(JobAccountInfo) == 536, "item 15 holds a JobAccountInfo");
static_assert(kItemTable[JOBINFO_OWNER_ATTRIBUTE].cbCapacity == ATTRIBUTE_ITEM_BYTES &&
                  kItemTable[JOBINFO_HOST_ADDRESS].cbCapacity == ATTRIBUTE_ITEM_BYTES,
              "attribute strings are read into their items' capacity");

static void wipe(void* pv, size_t cb) {
  volatile BYTE* pb = (volatile BYTE*)pv;
  while (cb-- != 0) *pb++ = 0;
}

// A block is accepted only with this table's size and descriptors.
static BOOL isTableBlock(const JobInfoBlock* pBlock) {
  if (pBlock->cbTotal != sizeof(JobInfoBlock)) return FALSE;
  DWORD dwOffset = 0;
  for (DWORD i = 1; i <= JOBINFO_ITEM_COUNT; ++i) {
    const JobInfoItemDesc& desc = pBlock->aItems[i];
    if (desc.dwIndex != i || desc.dwType != kItemTable[i].dwType || desc.cbCapacity != kItemTable[i].cbCapacity ||
        desc.dwOffset != dwOffset || desc.bSet > 1) {
      return FALSE;
    }
    dwOffset += desc.cbCapacity;
  }
  return TRUE;
}

JobInfo::JobInfo(const JobInfoBlock* pBlock) : m_pBlock(NULL), m_cbBlock(0) {
  if (pBlock != NULL && !isTableBlock(pBlock)) return;
  void* pv = NULL;
  if (!memAlloc(NULL, &pv, sizeof(JobInfoBlock))) return;
  m_pBlock = (JobInfoBlock*)pv;
  m_cbBlock = sizeof(JobInfoBlock);
  if (pBlock != NULL) {
    memcpy(m_pBlock, pBlock, sizeof(JobInfoBlock));
  } else {
    initDefaults();
  }
}

JobInfo::~JobInfo() {
  if (m_pBlock == NULL) return;
  // The block holds passwords and PINs.
  wipe(m_pBlock, m_cbBlock);
  memFree(m_pBlock);
}

const JobInfoItemDesc* JobInfo::item(DWORD dwIndex, DWORD dwType) const {
  if (m_pBlock == NULL || dwIndex < 1 || dwIndex > JOBINFO_ITEM_COUNT) return NULL;
  const JobInfoItemDesc* pItem = &m_pBlock->aItems[dwIndex];
  return (dwType == 0 || pItem->dwType == dwType) ? pItem : NULL;
}

BOOL JobInfo::setBytes(DWORD dwIndex, const void* pBytes, DWORD cbLength) {
  const JobInfoItemDesc* pItem = item(dwIndex, 0);
  if (pItem == NULL || pBytes == NULL || cbLength > pItem->cbCapacity) return FALSE;
  // A string is never read past its capacity: its bytes must hold the NUL.
  if (pItem->dwType == JOBINFO_TYPE_STRING && memchr(pBytes, 0, cbLength) == NULL) return FALSE;
  memmove(itemData(pItem), pBytes, cbLength);
  m_pBlock->aItems[dwIndex].bSet = 1;
  return TRUE;
}

BOOL JobInfo::setWord(DWORD dwIndex, WORD wValue) {
  return item(dwIndex, JOBINFO_TYPE_WORD) != NULL && setBytes(dwIndex, &wValue, sizeof(wValue));
}

BOOL JobInfo::setDword(DWORD dwIndex, DWORD dwValue) {
  return item(dwIndex, JOBINFO_TYPE_DWORD) != NULL && setBytes(dwIndex, &dwValue, sizeof(dwValue));
}

BOOL JobInfo::setBinary(DWORD dwIndex, const void* pRecord) {
  const JobInfoItemDesc* pItem = item(dwIndex, JOBINFO_TYPE_RECORD);
  return pItem != NULL && setBytes(dwIndex, pRecord, pItem->cbCapacity);
}

BOOL JobInfo::setString(DWORD dwIndex, LPCSTR pszText) {
  const JobInfoItemDesc* pItem = item(dwIndex, JOBINFO_TYPE_STRING);
  if (pItem == NULL || pszText == NULL) return FALSE;
  size_t cbText = strlen(pszText);
  if (cbText + 1 > pItem->cbCapacity) return FALSE;
  return setBytes(dwIndex, pszText, (DWORD)cbText + 1);
}

BOOL JobInfo::setStringW(DWORD dwIndex, LPCWSTR pszText) {
  const JobInfoItemDesc* pItem = item(dwIndex, JOBINFO_TYPE_STRING);
  if (pItem == NULL || pszText == NULL) return FALSE;
  size_t cbText = wcstombs(NULL, pszText, 0);
  if (cbText == (size_t)-1 || cbText >= pItem->cbCapacity) return FALSE;
  CHAR szText[STRING_ITEM_MAX_BYTES];
  wcstombs(szText, pszText, pItem->cbCapacity);
  BOOL bStored = setString(dwIndex, szText);
  wipe(szText, sizeof(szText));
  return bStored;
}

WORD JobInfo::getWord(DWORD dwIndex) const {
  const JobInfoItemDesc* pItem = item(dwIndex, JOBINFO_TYPE_WORD);
  WORD wValue = 0;
  if (pItem != NULL) memcpy(&wValue, itemData(pItem), sizeof(wValue));
  return wValue;
}

DWORD JobInfo::getDword(DWORD dwIndex) const {
  const JobInfoItemDesc* pItem = item(dwIndex, JOBINFO_TYPE_DWORD);
  DWORD dwValue = 0;
  if (pItem != NULL) memcpy(&dwValue, itemData(pItem), sizeof(dwValue));
  return dwValue;
}

const BYTE* JobInfo::getBinary(DWORD dwIndex) const {
  const JobInfoItemDesc* pItem = item(dwIndex, JOBINFO_TYPE_RECORD);
  return (pItem != NULL && pItem->bSet) ? itemData(pItem) : NULL;
}

LPCSTR JobInfo::getString(DWORD dwIndex) const {
  const JobInfoItemDesc* pItem = item(dwIndex, JOBINFO_TYPE_STRING);
  return (pItem != NULL && pItem->bSet) ? (LPCSTR)itemData(pItem) : "";
}

BOOL JobInfo::getStringW(DWORD dwIndex, LPWSTR pszBuf, DWORD cbBuf) const {
  if (item(dwIndex, JOBINFO_TYPE_STRING) == NULL || pszBuf == NULL) return FALSE;
  DWORD cchBuf = cbBuf / sizeof(WCHAR);
  if (cbBuf < 2 * itemLength(dwIndex) || cchBuf == 0) return FALSE;
  size_t cchText = mbstowcs(pszBuf, getString(dwIndex), cchBuf);
  return cchText != (size_t)-1 && cchText < cchBuf;
}

BOOL JobInfo::copyBinary(DWORD dwIndex, void* pBuf, DWORD cbBuf) const {
  const JobInfoItemDesc* pItem = item(dwIndex, JOBINFO_TYPE_RECORD);
  if (pItem == NULL || pBuf == NULL || !pItem->bSet || cbBuf < itemLength(dwIndex)) return FALSE;
  memcpy(pBuf, itemData(pItem), pItem->cbCapacity);
  return TRUE;
}

DWORD JobInfo::itemLength(DWORD dwIndex) const {
  const JobInfoItemDesc* pItem = item(dwIndex, 0);
  if (pItem == NULL || !pItem->bSet) return 0;
  if (pItem->dwType != JOBINFO_TYPE_STRING) return pItem->cbCapacity;
  const BYTE* pbNul = (const BYTE*)memchr(itemData(pItem), 0, pItem->cbCapacity);
  return pbNul != NULL ? (DWORD)(pbNul - itemData(pItem)) + 1 : pItem->cbCapacity;
}

void JobInfo::initDefaults() {
  if (m_pBlock == NULL) return;
  memset(m_pBlock, 0, sizeof(JobInfoBlock));
  m_pBlock->cbTotal = sizeof(JobInfoBlock);
  DWORD dwOffset = 0;
  for (DWORD i = 1; i <= JOBINFO_ITEM_COUNT; ++i) {
    m_pBlock->aItems[i] = {i, kItemTable[i].dwType, kItemTable[i].cbCapacity, dwOffset, 0};
    dwOffset += kItemTable[i].cbCapacity;
  }
  JobAccountInfo info;
  PDValue defaults(NULL);
  defaults.getJobAccountInfo(&info, PDSOURCE_DEFAULT);
  setBinary(JOBINFO_ACCOUNT_INFO, &info);
  setString(JOBINFO_USER, kUnknownUser);
  setString(JOBINFO_HOST, kUnknownHost);
#ifndef KALP_KERNEL_MODE
  // The engine knows neither the user nor the computer; the defaults stand there.
  WCHAR szUser[USER_NAME_CHARS];
  DWORD cchUser = USER_NAME_CHARS;
  if (GetUserNameW(szUser, &cchUser)) setStringW(JOBINFO_USER, szUser);
  WCHAR szHost[COMPUTER_NAME_CHARS];
  DWORD cchHost = COMPUTER_NAME_CHARS;
  if (GetComputerNameW(szHost, &cchHost)) setStringW(JOBINFO_HOST, szHost);
#endif
}

// Spooler information of one level in a block of the private heap (the caller frees it), or NULL.
static BYTE* readPrinterInfo(HANDLE hPrinter, DWORD dwLevel) {
  DWORD cbNeeded = 0;
  if (GetPrinterW(hPrinter, dwLevel, NULL, 0, &cbNeeded) || cbNeeded == 0) return NULL;
  BYTE* pbInfo = NULL;
  if (!memAlloc(NULL, (void**)&pbInfo, cbNeeded)) return NULL;
  if (!GetPrinterW(hPrinter, dwLevel, pbInfo, cbNeeded, &cbNeeded)) {
    memFree(pbInfo);
    return NULL;
  }
  return pbInfo;
}

static BYTE* readJobInfo(HANDLE hPrinter, DWORD dwJobId, DWORD dwLevel) {
  DWORD cbNeeded = 0;
  if (GetJobW(hPrinter, dwJobId, dwLevel, NULL, 0, &cbNeeded) || cbNeeded == 0) return NULL;
  BYTE* pbInfo = NULL;
  if (!memAlloc(NULL, (void**)&pbInfo, cbNeeded)) return NULL;
  if (!GetJobW(hPrinter, dwJobId, dwLevel, pbInfo, cbNeeded, &cbNeeded)) {
    memFree(pbInfo);
    return NULL;
  }
  return pbInfo;
}

BOOL JobInfo::fromPrinter(HANDLE hPrinter) {
  if (m_pBlock == NULL || hPrinter == NULL) return FALSE;
  PRINTER_INFO_5W* pInfo = (PRINTER_INFO_5W*)readPrinterInfo(hPrinter, 5);
  if (pInfo == NULL) return FALSE;
  if (pInfo->pPrinterName != NULL) setStringW(JOBINFO_PRINTER, pInfo->pPrinterName);
  if (pInfo->pPortName != NULL) setStringW(JOBINFO_PORT, pInfo->pPortName);
  memFree(pInfo);
  return TRUE;
}

BOOL JobInfo::fromJob(HANDLE hPrinter, DWORD dwJobId) {
  if (m_pBlock == NULL || hPrinter == NULL) return FALSE;
  JOB_INFO_2W* pInfo = (JOB_INFO_2W*)readJobInfo(hPrinter, dwJobId, 2);
  if (pInfo == NULL) return FALSE;
  if (pInfo->pDocument != NULL) setStringW(JOBINFO_DOCUMENT, pInfo->pDocument);
  if (pInfo->pUserName != NULL) setStringW(JOBINFO_USER, pInfo->pUserName);
  LPCWSTR pszMachine = pInfo->pMachineName;
  if (pszMachine != NULL) {
    if (pszMachine[0] == u'\\' && pszMachine[1] == u'\\') pszMachine += 2;
    setStringW(JOBINFO_HOST, pszMachine);
  }
  memFree(pInfo);
  return TRUE;
}

BOOL JobInfo::fromPrinterAndJob(HANDLE hPrinter, DWORD dwJobId) {
  if (hPrinter == NULL) return FALSE;
  BOOL bPrinter = fromPrinter(hPrinter);
  BOOL bJob = fromJob(hPrinter, dwJobId);
  setDword(JOBINFO_JOB_ID, dwJobId);
  return bPrinter && bJob;
}

typedef BOOL (PDValue::*PFN_PDVALUE_TEXT)(LPWSTR pszBuf, DWORD cbBuf, DWORD dwDataSource);

// A printer data text into a string item when it can be read.
static void storeValueText(JobInfo* pJobInfo, DWORD dwIndex, PDValue* pValue, PFN_PDVALUE_TEXT pfnGet,
                           DWORD dwDataSource) {
  WCHAR szText[VALUE_TEXT_BYTES / sizeof(WCHAR) + 1] = {};
  if ((pValue->*pfnGet)(szText, VALUE_TEXT_BYTES, dwDataSource)) pJobInfo->setStringW(dwIndex, szText);
  wipe(szText, sizeof(szText));
}

void JobInfo::setOwnerFromPrinterData(DWORD dwDataSource, PDValue* pValue) {
  if (m_pBlock == NULL || pValue == NULL) return;
  // Owner modes that the per-user store does not set read printer data.
  if (dwDataSource == PDSOURCE_USER) {
    WORD wMode = pValue->getSpecifyJobOwnerDefaultSource();
    if (wMode < 32 && (OWNER_MODES_OF_PRINTER_DATA & (1u << wMode)) != 0) dwDataSource = PDSOURCE_PRINTER;
  }
  storeValueText(this, JOBINFO_OWNER_NAME, pValue, &PDValue::getJobOwnerName, dwDataSource);
  storeValueText(this, JOBINFO_OWNER_PASSWORD, pValue, &PDValue::getJobOwnerPassword, dwDataSource);
}

void JobInfo::readAccountInfo(PDValue* pValue, DWORD dwDataSource) {
  if (m_pBlock == NULL || pValue == NULL) return;
  JobAccountInfo info;
  pValue->getJobAccountInfo(&info, dwDataSource);
  applyJobAccountInfo(&info, this, pValue, dwDataSource);
  wipe(&info, sizeof(info));
}

BOOL JobInfo::setAccountInfo(const JobAccountInfo* pInfo, PDValue* pValue, DWORD dwDataSource) {
  return applyJobAccountInfo(pInfo, this, pValue, dwDataSource);
}

// The pop-up values entered for this job replace the stored ones.
static void takePopupValues(JobAccountInfo* pBase, const JobAccountInfo* pGiven) {
  if (pGiven->dwFlags & ACCOUNT_FLAG_POPUP_CHARGE) {
    pBase->dwFlags |= ACCOUNT_FLAG_POPUP_CHARGE;
    multiToWide(pBase->szUserId, kUnknownUser, JOBACCOUNT_ID_CHARS, CP_ACP);
    pBase->szAccountId[0] = 0;
    pBase->szPassword[0] = 0;
    lstrcpynW(pBase->szChargeUserId, pGiven->szPopupChargeUserId, JOBACCOUNT_ID_CHARS);
    lstrcpynW(pBase->szChargePassword, pGiven->szPopupChargePassword, JOBACCOUNT_PASSWORD_CHARS);
  } else {
    pBase->dwFlags &= ~(DWORD)ACCOUNT_FLAG_POPUP_CHARGE;
    lstrcpynW(pBase->szUserId, pGiven->szPopupUserId, JOBACCOUNT_ID_CHARS);
    lstrcpynW(pBase->szAccountId, pGiven->szPopupAccountId, JOBACCOUNT_ID_CHARS);
    lstrcpynW(pBase->szPassword, pGiven->szPopupPassword, JOBACCOUNT_PASSWORD_CHARS);
    pBase->szChargeUserId[0] = 0;
    pBase->szChargePassword[0] = 0;
  }
}

BOOL applyJobAccountInfo(const JobAccountInfo* pGiven, JobInfo* pJobInfo, PDValue* pValue, DWORD dwDataSource) {
  if (pGiven == NULL || pJobInfo == NULL) return FALSE;
  JobAccountInfo base = *pGiven;
  if (pValue != NULL && dwDataSource == PDSOURCE_USER && pValue->getJobAccountModeDefaultSource() == 0) {
    pValue->getJobAccountInfo(&base, PDSOURCE_PRINTER);
  }
  if (base.dwFlags & ACCOUNT_FLAG_PER_JOB) takePopupValues(&base, pGiven);
  BOOL bStored = pJobInfo->setBinary(JOBINFO_ACCOUNT_INFO, &base);
  wipe(&base, sizeof(base));
  return bStored;
}

void JobInfo::fromPrinterData(PDValue* pValue, DWORD dwDataSource) {
  if (m_pBlock == NULL || pValue == NULL) return;
  if (pValue->hasCapability(CAPABILITY_ACCOUNTING)) {
    readAccountInfo(pValue, dwDataSource);
  } else {
    setOwnerFromPrinterData(dwDataSource, pValue);
  }
  storeValueText(this, JOBINFO_SECURE_USER, pValue, &PDValue::getSecurePrintUserName, dwDataSource);
  storeValueText(this, JOBINFO_SECURE_PIN, pValue, &PDValue::getSecurePrintPin, dwDataSource);
  if (pValue->isMailNotifyEnabled(dwDataSource)) {
    storeValueText(this, JOBINFO_MAIL_ADDRESS, pValue, &PDValue::getMailAddress, dwDataSource);
  }
}

void JobInfo::fromJobOwnerLibrary(PDValue* pValue, const DEVMODEW* pdm) {
  if (m_pBlock == NULL) return;
  JclContext context(pdm, pValue, this);
  CHAR szAttribute[ATTRIBUTE_ITEM_BYTES];
  if (context.getOwnerString(szAttribute, sizeof(szAttribute))) setString(JOBINFO_OWNER_ATTRIBUTE, szAttribute);
  if (context.getHostAddress(szAttribute, sizeof(szAttribute))) setString(JOBINFO_HOST_ADDRESS, szAttribute);
}

DWORD JobInfo::serializedSize() const {
  if (m_pBlock == NULL) return 0;
  DWORD cbTotal = sizeof(JobInfoBlobHeader);
  for (DWORD i = 1; i <= JOBINFO_ITEM_COUNT; ++i) {
    DWORD cbItem = itemLength(i);
    if (cbItem != 0) cbTotal += sizeof(JobInfoBlobEntry) + cbItem;
  }
  return cbTotal;
}

DWORD JobInfo::serialize(BYTE* pBuf, DWORD cbBuf) const {
  DWORD cbTotal = serializedSize();
  if (pBuf == NULL || cbTotal == 0 || cbBuf < cbTotal) return 0;
  JobInfoBlobHeader header = {JOBINFOBLOB_SIGNATURE, JOBINFOBLOB_VERSION, 0,
                              cbTotal - (DWORD)sizeof(JobInfoBlobHeader)};
  DWORD dwAt = sizeof(JobInfoBlobHeader);
  for (DWORD i = 1; i <= JOBINFO_ITEM_COUNT; ++i) {
    DWORD cbItem = itemLength(i);
    if (cbItem == 0) continue;
    const JobInfoItemDesc* pItem = item(i, 0);
    JobInfoBlobEntry entry = {i, pItem->dwType, cbItem};
    memcpy(pBuf + dwAt, &entry, sizeof(entry));
    memcpy(pBuf + dwAt + sizeof(entry), itemData(pItem), cbItem);
    dwAt += sizeof(entry) + cbItem;
    ++header.cEntries;
  }
  memcpy(pBuf, &header, sizeof(header));
  return cbTotal;
}

BOOL JobInfo::load(const BYTE* pBlob, DWORD cbBlob) {
  if (m_pBlock == NULL || pBlob == NULL || cbBlob < sizeof(JobInfoBlobHeader)) return FALSE;
  JobInfoBlobHeader header;
  memcpy(&header, pBlob, sizeof(header));
  if (header.dwSignature != JOBINFOBLOB_SIGNATURE || header.dwVersion != JOBINFOBLOB_VERSION) return FALSE;
  // 64-bit offsets: an entry's length can never wrap its end back into the blob.
  ULONGLONG cbTotal = cbBlob;
  ULONGLONG cbAt = sizeof(JobInfoBlobHeader);
  for (DWORD i = 0; i < header.cEntries; ++i) {
    if (cbTotal - cbAt < sizeof(JobInfoBlobEntry)) break;
    JobInfoBlobEntry entry;
    memcpy(&entry, pBlob + cbAt, sizeof(entry));
    if (entry.cbLength > cbTotal - cbAt - sizeof(JobInfoBlobEntry)) break;
    // setBytes skips a bad index, an entry over its capacity and a string without its NUL.
    setBytes(entry.dwIndex, pBlob + cbAt + sizeof(JobInfoBlobEntry), entry.cbLength);
    cbAt += sizeof(JobInfoBlobEntry) + entry.cbLength;
  }
  return TRUE;
}
