// The job attribute set: 19 typed items in one block of the core heap, from
// where they are known to where the job header is written, and its
// serialised form JobInfoBlob that travels between the modules.
#pragma once

#include <stddef.h>
#include <windows.h>
#include <wingdi.h>

class PDValue;
struct JobAccountInfo;

// Item types.
#define JOBINFO_TYPE_WORD 1
#define JOBINFO_TYPE_DWORD 2
#define JOBINFO_TYPE_RECORD 3
#define JOBINFO_TYPE_STRING 4

// Item indexes; 0 is never used.
#define JOBINFO_JOB_ID 1
#define JOBINFO_DOCUMENT 2
#define JOBINFO_USER 3
#define JOBINFO_PRINTER 4
#define JOBINFO_HOST 5
#define JOBINFO_PORT 6
#define JOBINFO_PAGES_PER_SHEET 7
#define JOBINFO_RESERVED 8
#define JOBINFO_DOCMON_ID 9
#define JOBINFO_OUTPUT_DEST 10
#define JOBINFO_OWNER_NAME 11
#define JOBINFO_OWNER_PASSWORD 12
#define JOBINFO_OWNER_ATTRIBUTE 13
#define JOBINFO_HOST_ADDRESS 14
#define JOBINFO_ACCOUNT_INFO 15
#define JOBINFO_SECURE_USER 16
#define JOBINFO_SECURE_PIN 17
#define JOBINFO_HEADER_DOCNAME 18
#define JOBINFO_MAIL_ADDRESS 19
#define JOBINFO_ITEM_COUNT 19

// The capacities of the 19 items add up to this.
#define JOBINFO_DATA_BYTES 2159

#define JOBINFOBLOB_SIGNATURE 0x51764A49
#define JOBINFOBLOB_VERSION 1

// One descriptor of the item block; the descriptor of index 0 stays zero.
struct JobInfoItemDesc {
  DWORD dwIndex;
  DWORD dwType;
  DWORD cbCapacity;
  DWORD dwOffset;  // into abData: the running sum of the lower capacities
  BYTE bSet;
};
static_assert(sizeof(JobInfoItemDesc) == 20 && offsetof(JobInfoItemDesc, bSet) == 16, "JobInfoItemDesc layout");

// The item block, copied whole with one move.
struct JobInfoBlock {
  DWORD cbTotal;
  JobInfoItemDesc aItems[JOBINFO_ITEM_COUNT + 1];
  BYTE abData[JOBINFO_DATA_BYTES];
};
static_assert(offsetof(JobInfoBlock, aItems) == 4 && offsetof(JobInfoBlock, abData) == 404 &&
                  sizeof(JobInfoBlock) == 2564,
              "JobInfoBlock layout");

// JobInfoBlob: this header, then per set item a JobInfoBlobEntry and its bytes,
// little-endian and without padding (entries may sit at any byte position).
struct JobInfoBlobHeader {
  DWORD dwSignature;
  DWORD dwVersion;
  DWORD cEntries;
  DWORD cbData;  // the blob's total size minus the header
};
struct JobInfoBlobEntry {
  DWORD dwIndex;
  DWORD dwType;
  DWORD cbLength;  // strings count their NUL
};
static_assert(sizeof(JobInfoBlobHeader) == 16 && offsetof(JobInfoBlobHeader, cbData) == 12, "blob header layout");
static_assert(sizeof(JobInfoBlobEntry) == 12 && offsetof(JobInfoBlobEntry, cbLength) == 8, "blob entry layout");

class JobInfo {
 public:
  // NULL: a fresh set with its defaults. A block: a copy of it, refused (no
  // block) unless it is the block of this item table.
  explicit JobInfo(const JobInfoBlock* pBlock = NULL);
  ~JobInfo();
  JobInfo(const JobInfo&) = delete;
  JobInfo& operator=(const JobInfo&) = delete;

  // Without a block every operation fails and touches nothing.
  BOOL hasBlock() const { return m_pBlock != NULL; }
  const JobInfoBlock* block() const { return m_pBlock; }
  DWORD blockSize() const { return m_cbBlock; }

  // Up to the item's capacity, whatever its type; string bytes must hold
  // their NUL. A later setter overwrites, a shorter string leaves old bytes behind its NUL.
  BOOL setBytes(DWORD dwIndex, const void* pBytes, DWORD cbLength);
  // Each setter only for its own type.
  BOOL setWord(DWORD dwIndex, WORD wValue);
  BOOL setDword(DWORD dwIndex, DWORD dwValue);
  // Exactly the item's capacity.
  BOOL setBinary(DWORD dwIndex, const void* pRecord);
  // FALSE when the text and its NUL exceed the capacity.
  BOOL setString(DWORD dwIndex, LPCSTR pszText);
  // Through the runtime's conversion; FALSE (item unchanged) when the text
  // does not convert or does not fit.
  BOOL setStringW(DWORD dwIndex, LPCWSTR pszText);

  WORD getWord(DWORD dwIndex) const;
  DWORD getDword(DWORD dwIndex) const;
  // The data of a set record item, else NULL.
  const BYTE* getBinary(DWORD dwIndex) const;
  // The text of a set string item, else "".
  LPCSTR getString(DWORD dwIndex) const;
  // FALSE when the buffer is smaller than twice the item's length or the text does not convert.
  BOOL getStringW(DWORD dwIndex, LPWSTR pszBuf, DWORD cbBuf) const;
  BOOL copyBinary(DWORD dwIndex, void* pBuf, DWORD cbBuf) const;
  // 0 unset; else the capacity, or for strings the text length plus one.
  DWORD itemLength(DWORD dwIndex) const;

  // Descriptors, the default accounting record, and the user and computer names.
  void initDefaults();
  BOOL fromPrinter(HANDLE hPrinter);
  BOOL fromJob(HANDLE hPrinter, DWORD dwJobId);
  // Item 1 is written whenever the handle is given; TRUE when both reads succeed.
  BOOL fromPrinterAndJob(HANDLE hPrinter, DWORD dwJobId);
  void setOwnerFromPrinterData(DWORD dwDataSource, PDValue* pValue);
  void readAccountInfo(PDValue* pValue, DWORD dwDataSource);
  BOOL setAccountInfo(const JobAccountInfo* pInfo, PDValue* pValue, DWORD dwDataSource);
  void fromPrinterData(PDValue* pValue, DWORD dwDataSource);
  // Items 13 and 14 from the job-owner library; left unset when it is missing.
  void fromJobOwnerLibrary(PDValue* pValue, const DEVMODEW* pdm);

  DWORD serializedSize() const;
  // The size written, 0 when the buffer is NULL or too small.
  DWORD serialize(BYTE* pBuf, DWORD cbBuf) const;
  // Adds the blob's entries that lie whole within cbBlob; FALSE (nothing
  // stored) for another signature or version.
  BOOL load(const BYTE* pBlob, DWORD cbBlob);

 private:
  // The descriptor of a valid index (of dwType unless it is 0), else NULL.
  const JobInfoItemDesc* item(DWORD dwIndex, DWORD dwType) const;
  BYTE* itemData(const JobInfoItemDesc* pItem) const { return m_pBlock->abData + pItem->dwOffset; }

  JobInfoBlock* m_pBlock;
  DWORD m_cbBlock;
};

// Applies an accounting record to item 15: the base record (printer data's
// when the per-user source is asked and the account mode is 0) takes the
// given pop-up values when they are entered per job. The result of the store.
BOOL applyJobAccountInfo(const JobAccountInfo* pGiven, JobInfo* pJobInfo, PDValue* pValue, DWORD dwDataSource);
