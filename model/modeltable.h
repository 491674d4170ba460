// The models this library serves: one row per printer type, with the lists
// that the model questions read, and the device-access data per type.
#pragma once

#include <stddef.h>
#include <windows.h>

#include "common/textrule.h"

// Ends with a row whose keyword is NULL; its code answers an absent keyword.
struct ModelCodeEntry {
  LPCSTR pszOption;
  WORD wCode;
};

struct FeatureOptionPair {
  LPCSTR pszFeature;
  LPCSTR pszOption;
};

// Ends with key 0.
struct ModelPairEntry {
  DWORD dwKey;
  const FeatureOptionPair* pPair;
};

// Ends with key 0.
struct ModelKeywordEntry {
  DWORD dwKey;
  LPCSTR pszKeyword;
  DWORD dwValue;
};

// Ends with a NULL option.
struct PrinterPictureEntry {
  LPCSTR pszOption;
  DWORD dwBitmapId;
};

#define MODEL_PAIR_KEY_PAIRED_FEATURE 1
#define MODEL_PAIR_KEY_USER_SIZE 2
#define MODEL_KEYWORD_KEY_HARD_DISK 1

// One model; the table ends with an all-zero row, which unknown types resolve to.
struct ModelEntry {
  LPCSTR pszProductName;
  WORD wPrinterType;
  WORD wJclDialect;
  WORD wDocServerType;
  WORD wSecurePrintType;
  BYTE abReserved[28];
  DWORD dwCapabilities;
  const ModelCodeEntry* pPaperSourceCodes;
  const ModelCodeEntry* pMediaTypeCodes;
  const ModelPairEntry* pPairs;
  const ModelKeywordEntry* pKeywords;
  const TextRule* pEditRules;
  const TextRule* pJclAttrRules;
};
#if defined(__LP64__) || defined(_WIN64)
static_assert(sizeof(ModelEntry) == 96 && offsetof(ModelEntry, wPrinterType) == 8 &&
                  offsetof(ModelEntry, dwCapabilities) == 44 && offsetof(ModelEntry, pPaperSourceCodes) == 48,
              "ModelEntry on 64-bit");
#else
static_assert(sizeof(ModelEntry) == 68 && offsetof(ModelEntry, wPrinterType) == 4 &&
                  offsetof(ModelEntry, dwCapabilities) == 40 && offsetof(ModelEntry, pPaperSourceCodes) == 44,
              "ModelEntry on 32-bit");
#endif

struct DeviceOptionList;

// Per printer type that can be queried for its installed options; the query
// writes at most wOptionCount pairs.
struct DeviceEntry {
  WORD wPrinterType;
  WORD wOptionCount;
  LPCSTR pszModelLibrary;
  LPCSTR pszSnmpOid;
  LPCSTR pszWebPath;
  BOOL (*pfnQueryOptions)(HANDLE hDevice, DeviceOptionList* pList, DWORD cMaxPairs);
};

// The row of the first model of that type, else the zero row.
DWORD findModelIndex(WORD wPrinterType);
const ModelEntry* findModelEntry(WORD wPrinterType);
BOOL isZeroModelRow(const ModelEntry* pEntry);
// The type of the first model whose product name equals the text byte for byte; 0 when none.
WORD findPrinterTypeByProduct(LPCSTR pszProductName);

// NULL when the row has no list or the list no such key.
const FeatureOptionPair* findModelPair(const ModelEntry* pEntry, DWORD dwKey);
const ModelKeywordEntry* findModelKeyword(const ModelEntry* pEntry, DWORD dwKey);
// The code of the option (exact match), the end row's code when absent;
// wNoTable when there is no table.
WORD findModelCode(const ModelCodeEntry* pTable, LPCSTR pszOption, WORD wNoTable);

const DeviceEntry* findDeviceEntry(WORD wPrinterType);

// The printer picture: the keywords it depends on (a multi-string) and its bitmaps.
extern const CHAR g_szPictureKeywords[];
extern const DWORD g_cbPictureKeywords;
extern const PrinterPictureEntry g_printerPictures[];
