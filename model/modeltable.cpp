// The rows and lists of the one model this library serves, and their lookups.
#include "model/modeltable.h"

#include <string.h>

#include "model/devicequery.h"

#define PRINTER_TYPE_4150D 9011

static const CHAR kProduct4150D[] = "Color Lumaprint 4150D";
static const CHAR kHardDiskKeyword[] = "TVHardDisk";

static const ModelKeywordEntry kKeywords4150D[] = {
    {MODEL_KEYWORD_KEY_HARD_DISK, kHardDiskKeyword, 0},
    {0, NULL, 0},
};

// Secure-print user ID and document name of the stored-job dialogs.
static const TextRule kEditRules4150D[] = {
    {11104, TR_CLASS_DIGIT | TR_CLASS_ASCII | TR_CLASS_KANA | TR_REQUIRED | TR_NO_BLANK_ONLY, NULL, 1, 8},
    {11110, TR_CLASS_DIGIT | TR_CLASS_ASCII | TR_CLASS_KANA, NULL, 0, 12},
    {0, 0, NULL, 0, 0},
};

// The job name of the job header.
static const TextRule kJclAttrRules4150D[] = {
    {8, TR_CLASS_DIGIT | TR_CLASS_ASCII | TR_CLASS_KANA | TR_REQUIRED, NULL, 0, 12},
    {0, 0, NULL, 0, 0},
};

// JCL dialect 3 (job attributes), no document server, secure-print type 7.
static const ModelEntry kModelEntries[] = {
    {kProduct4150D, PRINTER_TYPE_4150D, 3, 0, 7, {}, 0x002BFEEA, NULL, NULL, NULL, kKeywords4150D, kEditRules4150D,
     kJclAttrRules4150D},
    {},
};

#ifdef KALP_MODEL_32BIT
static const CHAR kModelLibrary4150D[] = "kalzm02.dll";
#else
static const CHAR kModelLibrary4150D[] = "kalzm03.dll";
#endif
// The device's object in the maker's private MIB.
static const CHAR kSnmpOid4150D[] = "1.3.6.1.4.1.61923.1.2.9011";
static const CHAR kWebPath4150D[] = "";

static const DeviceEntry kDeviceEntry4150D = {PRINTER_TYPE_4150D, 4, kModelLibrary4150D, kSnmpOid4150D,
                                              kWebPath4150D, queryDeviceOptions};

const CHAR g_szPictureKeywords[] = "QVPaperTrayConfiguration\0";
const DWORD g_cbPictureKeywords = sizeof(g_szPictureKeywords);
static_assert(sizeof(g_szPictureKeywords) == 26, "one keyword and the list's two terminators");

const PrinterPictureEntry g_printerPictures[] = {
    {"None", 11002},
    {"2Tray", 11003},
    {"3Tray", 11004},
    {"4Tray", 11005},
    {NULL, 0},
};

BOOL isZeroModelRow(const ModelEntry* pEntry) { return pEntry->pszProductName == NULL && pEntry->wPrinterType == 0; }

DWORD findModelIndex(WORD wPrinterType) {
  DWORD dwIndex = 0;
  while (!isZeroModelRow(&kModelEntries[dwIndex]) && kModelEntries[dwIndex].wPrinterType != wPrinterType) ++dwIndex;
  return dwIndex;
}

const ModelEntry* findModelEntry(WORD wPrinterType) { return &kModelEntries[findModelIndex(wPrinterType)]; }

WORD findPrinterTypeByProduct(LPCSTR pszProductName) {
  if (pszProductName == NULL) return 0;
  for (const ModelEntry* pEntry = kModelEntries; !isZeroModelRow(pEntry); ++pEntry) {
    if (pEntry->pszProductName != NULL && strcmp(pEntry->pszProductName, pszProductName) == 0) {
      return pEntry->wPrinterType;
    }
  }
  return 0;
}

const FeatureOptionPair* findModelPair(const ModelEntry* pEntry, DWORD dwKey) {
  if (pEntry->pPairs == NULL) return NULL;
  for (const ModelPairEntry* pRow = pEntry->pPairs; pRow->dwKey != 0; ++pRow) {
    if (pRow->dwKey == dwKey) return pRow->pPair;
  }
  return NULL;
}

const ModelKeywordEntry* findModelKeyword(const ModelEntry* pEntry, DWORD dwKey) {
  if (pEntry->pKeywords == NULL) return NULL;
  for (const ModelKeywordEntry* pRow = pEntry->pKeywords; pRow->dwKey != 0; ++pRow) {
    if (pRow->dwKey == dwKey) return pRow;
  }
  return NULL;
}

WORD findModelCode(const ModelCodeEntry* pTable, LPCSTR pszOption, WORD wNoTable) {
  if (pTable == NULL) return wNoTable;
  const ModelCodeEntry* pRow = pTable;
  for (; pRow->pszOption != NULL; ++pRow) {
    if (pszOption != NULL && strcmp(pRow->pszOption, pszOption) == 0) break;
  }
  return pRow->wCode;
}

const DeviceEntry* findDeviceEntry(WORD wPrinterType) {
  return wPrinterType == kDeviceEntry4150D.wPrinterType ? &kDeviceEntry4150D : NULL;
}
