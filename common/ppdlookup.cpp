// Printer description lookups over the mapped PPD file and the installed
// options that the device query stored in printer data.
#include "common/ppdlookup.h"

#include <winspool.h>

#include <string.h>

#include "common/coremain.h"
#include "common/memory.h"
#include "common/modelquery.h"
#include "common/pdvalue.h"

// The product line: a key that begins with a line feed is never the file's first line.
static const CHAR kProductKey[] = "\n*Product";
static const WCHAR kValueFeatureKeyword[] = u"FeatureKeyword";
static const WCHAR kValueFeatureKeywordSize[] = u"FeatureKeywordSize";
static const CHAR kDefaultHardDiskKeyword[] = "QVHardDisk";
static const CHAR kOptionFalse[] = "False";

#define PRODUCT_NAME_BYTES 256

static void closeMappedFile(MappedFile* pFile) {
  pFile->hFile = INVALID_HANDLE_VALUE;
  pFile->hMapping = NULL;
  pFile->dwSize = 0;
  pFile->pView = NULL;
}

BOOL mapFile(BOOL bWritable, MappedFile* pFile, LPCWSTR pszPath) {
  if (pFile == NULL) return FALSE;
  closeMappedFile(pFile);
  if (pszPath == NULL) return FALSE;
  pFile->hFile = CreateFileW(pszPath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (pFile->hFile == INVALID_HANDLE_VALUE) return FALSE;
  DWORD dwSizeHigh = 0;
  DWORD dwSize = GetFileSize(pFile->hFile, &dwSizeHigh);
  // The record counts bytes in 32 bits.
  if (dwSize == INVALID_FILE_SIZE || dwSizeHigh != 0) {
    unmapFile(pFile);
    return FALSE;
  }
  pFile->hMapping = CreateFileMappingW(pFile->hFile, NULL, bWritable ? PAGE_WRITECOPY : PAGE_READONLY, 0, 0, NULL);
  if (pFile->hMapping != NULL) {
    pFile->pView = MapViewOfFile(pFile->hMapping, bWritable ? FILE_MAP_COPY : FILE_MAP_READ, 0, 0, 0);
  }
  if (pFile->pView == NULL) {
    unmapFile(pFile);
    return FALSE;
  }
  pFile->dwSize = dwSize;
  return TRUE;
}

void unmapFile(MappedFile* pFile) {
  if (pFile == NULL) return;
  if (pFile->pView != NULL) UnmapViewOfFile(pFile->pView);
  if (pFile->hMapping != NULL) CloseHandle(pFile->hMapping);
  if (pFile->hFile != INVALID_HANDLE_VALUE) CloseHandle(pFile->hFile);
  closeMappedFile(pFile);
}

BOOL getPpdPath(HANDLE hPrinter, LPWSTR pszPath) {
  if (hPrinter == NULL || pszPath == NULL) return FALSE;
  DWORD cbNeeded = 0;
  if (GetPrinterDriverW(hPrinter, NULL, 2, NULL, 0, &cbNeeded) || GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    return FALSE;
  }
  DRIVER_INFO_2W* pInfo = NULL;
  if (!memAlloc(NULL, (void**)&pInfo, cbNeeded)) return FALSE;
  BOOL bFound = GetPrinterDriverW(hPrinter, NULL, 2, (LPBYTE)pInfo, cbNeeded, &cbNeeded) && pInfo->pDataFile != NULL &&
                lstrlenW(pInfo->pDataFile) < MAX_PATH;
  if (bFound) lstrcpyW(pszPath, pInfo->pDataFile);
  memFree(pInfo);
  return bFound;
}

// The offset of the first occurrence that lies wholly inside the bytes, or cbBytes.
static DWORD findBytes(const CHAR* pBytes, DWORD cbBytes, LPCSTR pszKey, DWORD cchKey) {
  if (cchKey == 0 || cchKey > cbBytes) return cbBytes;
  for (DWORD dwAt = 0; dwAt <= cbBytes - cchKey; ++dwAt) {
    if (memcmp(pBytes + dwAt, pszKey, cchKey) == 0) return dwAt;
  }
  return cbBytes;
}

LPCSTR findPpdValue(const MappedFile* pFile, LPCSTR pszKey) {
  if (pFile == NULL || pFile->pView == NULL || pszKey == NULL) return NULL;
  const CHAR* pBytes = (const CHAR*)pFile->pView;
  DWORD cchKey = (DWORD)strlen(pszKey);
  DWORD dwKey = findBytes(pBytes, pFile->dwSize, pszKey, cchKey);
  if (dwKey == pFile->dwSize) return NULL;
  // The byte right behind the key (the colon) is not looked at.
  for (DWORD dwAt = dwKey + cchKey + 1; dwAt < pFile->dwSize; ++dwAt) {
    if (pBytes[dwAt] == '"') return pBytes + dwAt + 1;
    if (pBytes[dwAt] == '\n') return NULL;
  }
  return NULL;
}

// A value without its closing parenthesis before the end of the file counts
// as no product name at all: FALSE with the length unchanged.
BOOL readPpdProductName(const MappedFile* pFile, LPSTR pszBuf, DWORD* pcbLength) {
  LPCSTR pszValue = findPpdValue(pFile, kProductKey);
  if (pszValue == NULL) return FALSE;
  const CHAR* pBytes = (const CHAR*)pFile->pView;
  // Behind the opening parenthesis.
  DWORD dwStart = (DWORD)(pszValue - pBytes) + 1;
  DWORD dwClose = dwStart;
  while (dwClose < pFile->dwSize && pBytes[dwClose] != ')') ++dwClose;
  if (dwClose >= pFile->dwSize) return FALSE;
  DWORD cchName = dwClose - dwStart;
  DWORD cbBuf = *pcbLength;
  *pcbLength = cchName;
  if (cchName >= cbBuf) return FALSE;
  memcpy(pszBuf, pBytes + dwStart, cchName);
  pszBuf[cchName] = '\0';
  return TRUE;
}

BOOL getPpdProductName(HANDLE hPrinter, LPSTR pszBuf, DWORD* pcbLength) {
  if (hPrinter == NULL || pszBuf == NULL || pcbLength == NULL) return FALSE;
  WCHAR szPath[MAX_PATH];
  MappedFile file;
  if (!getPpdPath(hPrinter, szPath) || !mapFile(FALSE, &file, szPath)) return FALSE;
  BOOL bFound = readPpdProductName(&file, pszBuf, pcbLength);
  unmapFile(&file);
  return bFound;
}

// Steps *pdwAt over a NUL-terminated text; FALSE when it does not end inside the bytes.
static BOOL skipText(const CHAR* pBytes, DWORD cbBytes, DWORD* pdwAt) {
  while (*pdwAt < cbBytes && pBytes[*pdwAt] != '\0') ++*pdwAt;
  if (*pdwAt >= cbBytes) return FALSE;
  ++*pdwAt;
  return TRUE;
}

// Records keyword NUL option NUL LF, ended by a NUL; a damaged record ends the walk unread.
static LPCSTR findFeatureOption(const CHAR* pRecords, DWORD cbRecords, LPCSTR pszKeyword) {
  DWORD dwAt = 0;
  while (dwAt < cbRecords && pRecords[dwAt] != '\0') {
    DWORD dwKeyword = dwAt;
    if (!skipText(pRecords, cbRecords, &dwAt)) return NULL;
    DWORD dwOption = dwAt;
    if (!skipText(pRecords, cbRecords, &dwAt)) return NULL;
    if (dwAt >= cbRecords || pRecords[dwAt] != '\n') return NULL;
    ++dwAt;
    if (strcmp(pRecords + dwKeyword, pszKeyword) == 0) return pRecords + dwOption;
  }
  return NULL;
}

static BOOL readFeatureKeywordSize(HANDLE hPrinter, DWORD* pcbRecords) {
  DWORD dwType = REG_NONE;
  DWORD cbRecords = 0;
  DWORD cbNeeded = 0;
  DWORD dwResult = readPrinterData(hPrinter, kValueFeatureKeywordSize, &dwType, (LPBYTE)&cbRecords,
                                   sizeof(cbRecords), &cbNeeded);
  if (dwResult != ERROR_SUCCESS || dwType != REG_DWORD || cbNeeded != sizeof(DWORD) || cbRecords == 0) return FALSE;
  *pcbRecords = cbRecords;
  return TRUE;
}

BOOL getFeatureKeywordValue(HANDLE hPrinter, LPCSTR pszKeyword, LPSTR pszBuf, DWORD cbBuf) {
  if (hPrinter == NULL || pszKeyword == NULL || pszBuf == NULL) return FALSE;
  DWORD cbRecords = 0;
  if (!readFeatureKeywordSize(hPrinter, &cbRecords)) return FALSE;
  // The stored size is printer data too: it never buys more than the records themselves.
  DWORD dwValueType = REG_NONE;
  DWORD cbValue = 0;
  DWORD dwSized = readPrinterData(hPrinter, kValueFeatureKeyword, &dwValueType, NULL, 0, &cbValue);
  if ((dwSized != ERROR_MORE_DATA && dwSized != ERROR_SUCCESS) || cbValue == 0) return FALSE;
  if (cbRecords > cbValue) cbRecords = cbValue;
  CHAR* pRecords = NULL;
  if (!memAlloc(NULL, (void**)&pRecords, cbRecords)) return FALSE;
  DWORD dwType = REG_NONE;
  DWORD cbRead = 0;
  BOOL bCopied = FALSE;
  if (readPrinterData(hPrinter, kValueFeatureKeyword, &dwType, (LPBYTE)pRecords, cbRecords, &cbRead) ==
      ERROR_SUCCESS) {
    LPCSTR pszOption = findFeatureOption(pRecords, cbRead < cbRecords ? cbRead : cbRecords, pszKeyword);
    DWORD cbOption = pszOption != NULL ? (DWORD)strlen(pszOption) + 1 : 0;
    if (pszOption != NULL && cbOption <= cbBuf) {
      memcpy(pszBuf, pszOption, cbOption);
      bCopied = TRUE;
    }
  }
  memFree(pRecords);
  return bCopied;
}

// FALSE for an empty product name or a printer whose name cannot be read.
static BOOL getPrinterTypeOf(HANDLE hPrinter, const OemDevmode* pDevmode, WORD* pwType) {
  if (pDevmode != NULL) {
    *pwType = getPrinterType(pDevmode);
    return TRUE;
  }
  CHAR szProduct[PRODUCT_NAME_BYTES] = "";
  DWORD cbProduct = sizeof(szProduct);
  if (!getPpdProductName(hPrinter, szProduct, &cbProduct) || szProduct[0] == '\0') return FALSE;
  return callModel(QVPS_MDLQUERY_GETPRINTERTYPE, 0, szProduct, pwType);
}

BOOL isHardDiskInstalled(HANDLE hPrinter, const OemDevmode* pDevmode) {
  // Without the model library neither the type's keyword nor its disk is known.
  if (!loadModelLibrary()) return FALSE;
  WORD wType = 0;
  if (!getPrinterTypeOf(hPrinter, pDevmode, &wType)) return FALSE;
  DWORD dwStandard = 0;
  if (callModel(OUPF_FUNCID_ISHARDDISKSTANDARD, wType, NULL, &dwStandard) && dwStandard != 0) return TRUE;
  CHAR szKeyword[MODEL_KEYWORD_BYTES];
  lstrcpyA(szKeyword, kDefaultHardDiskKeyword);
  callModel(OUPF_FUNCID_GETHARDDISKKEYWORD, wType, NULL, szKeyword);
  if (szKeyword[0] == '\0') return FALSE;
  CHAR szOption[MODEL_KEYWORD_BYTES] = "";
  if (!getFeatureKeywordValue(hPrinter, szKeyword, szOption, sizeof(szOption)) || szOption[0] == '\0') return FALSE;
  return strcmp(szOption, kOptionFalse) != 0;
}
