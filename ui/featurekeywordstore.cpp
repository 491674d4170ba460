// Storing the device's option pairs among the installable options.
#include "ui/featurekeywordstore.h"

#include <string.h>
#include <winspool.h>

#include "common/debuglog.h"
#include "common/memory.h"

// Rewrites the printer's stored option records so that keywords found in the device's pairs carry
// the device's option. storeFeatureKeywords() reads the whole value, rebuild() checks and copies
// it record by record into a second buffer, and writeRecords() stores the result with its new
// size. Nothing is written until the whole input has been parsed, so a damaged record leaves the
// stored data as it was.
static const CHAR kDbgSource[] = "featurekeywordstore";

static const WCHAR kFeatureKeyword[] = u"FeatureKeyword";
static const WCHAR kFeatureKeywordSize[] = u"FeatureKeywordSize";
static const CHAR kDamaged[] = "The stored FeatureKeyword is damaged; nothing is stored.";

// The records, their final NUL included; FALSE when none are stored.
static BOOL readRecords(HANDLE hPrinter, BYTE** ppRecords, DWORD* pcbRecords) {
  DWORD dwType = 0;
  DWORD cbNeeded = 0;
  // The call without a buffer yields the size, the second one the data. On success the bytes
  // belong to the caller, who frees them with memFree().
  DWORD dwError = GetPrinterDataW(hPrinter, const_cast<LPWSTR>(kFeatureKeyword), &dwType, NULL, 0, &cbNeeded);
  if ((dwError != ERROR_MORE_DATA && dwError != ERROR_SUCCESS) || cbNeeded == 0) return FALSE;
  void* pv = NULL;
  if (!memAllocZero(&pv, cbNeeded)) return FALSE;
  if (GetPrinterDataW(hPrinter, const_cast<LPWSTR>(kFeatureKeyword), &dwType, static_cast<LPBYTE>(pv), cbNeeded,
                      &cbNeeded) != ERROR_SUCCESS) {
    memFree(pv);
    return FALSE;
  }
  *ppRecords = static_cast<BYTE*>(pv);
  *pcbRecords = cbNeeded;
  return TRUE;
}

// The end of the text at dwAt; FALSE when it does not end inside the bytes.
static BOOL textEnd(const BYTE* pBytes, DWORD cbBytes, DWORD dwAt, DWORD* pdwEnd) {
  // dwAt may equal cbBytes, which searches nothing and gives FALSE, but must not exceed it, as the
  // difference is unsigned.
  const void* pNul = memchr(pBytes + dwAt, 0, cbBytes - dwAt);
  if (pNul == NULL) return FALSE;
  *pdwEnd = (DWORD)(static_cast<const BYTE*>(pNul) - pBytes);
  return TRUE;
}

// The first pair of the keyword wins, and pairs with an empty keyword are skipped. NULL tells
// rebuild() to keep the stored option, while an empty szOption is a value and replaces it.
static LPCSTR pairOption(const DevicePairRecord* pPairs, DWORD cPairs, LPCSTR pszKeyword) {
  for (DWORD i = 0; i < cPairs; ++i) {
    if (pPairs[i].szKeyword[0] != '\0' && strcmp(pPairs[i].szKeyword, pszKeyword) == 0) return pPairs[i].szOption;
  }
  return NULL;
}

static BOOL appendBytes(BYTE* pOut, DWORD cbOut, DWORD* pdwAt, const void* pData, DWORD cbData) {
  if (*pdwAt + cbData > cbOut) return FALSE;
  memcpy(pOut + *pdwAt, pData, cbData);
  *pdwAt += cbData;
  return TRUE;
}

// The records again, each pair's option in its keyword's record; FALSE on a damaged record.
static BOOL rebuild(const BYTE* pIn, DWORD cbIn, const DevicePairRecord* pPairs, DWORD cPairs, BYTE* pOut, DWORD cbOut,
                    DWORD* pcbOut) {
  DWORD dwAt = 0;
  DWORD dwOut = 0;
  // For the bytes A NUL 0 NUL LF NUL the keyword ends at 1, the option at 3, the LF is at 4 and
  // the next record would start at 5, where the NUL ends the loop.
  while (dwAt < cbIn && pIn[dwAt] != 0) {
    DWORD dwKeywordEnd = 0;
    DWORD dwOptionEnd = 0;
    if (!textEnd(pIn, cbIn, dwAt, &dwKeywordEnd) || !textEnd(pIn, cbIn, dwKeywordEnd + 1, &dwOptionEnd) ||
        dwOptionEnd + 1 >= cbIn || pIn[dwOptionEnd + 1] != '\n') {
      return FALSE;
    }
    LPCSTR pszKeyword = reinterpret_cast<LPCSTR>(pIn + dwAt);
    LPCSTR pszOption = pairOption(pPairs, cPairs, pszKeyword);
    if (pszOption == NULL) pszOption = reinterpret_cast<LPCSTR>(pIn + dwKeywordEnd + 1);
    if (!appendBytes(pOut, cbOut, &dwOut, pszKeyword, dwKeywordEnd - dwAt + 1) ||
        !appendBytes(pOut, cbOut, &dwOut, pszOption, (DWORD)strlen(pszOption) + 1) ||
        !appendBytes(pOut, cbOut, &dwOut, "\n", 1)) {
      return FALSE;
    }
    dwAt = dwOptionEnd + 2;
  }
  // The loop has to stop at the final NUL, not at the end of the bytes; whatever follows that NUL
  // is not copied.
  if (dwAt >= cbIn || !appendBytes(pOut, cbOut, &dwOut, "", 1)) return FALSE;
  *pcbOut = dwOut;
  return TRUE;
}

static BOOL writeRecords(HANDLE hPrinter, BYTE* pRecords, DWORD cbRecords) {
  return SetPrinterDataW(hPrinter, const_cast<LPWSTR>(kFeatureKeyword), REG_BINARY, pRecords, cbRecords) ==
             ERROR_SUCCESS &&
         SetPrinterDataW(hPrinter, const_cast<LPWSTR>(kFeatureKeywordSize), REG_DWORD,
                         reinterpret_cast<LPBYTE>(&cbRecords), sizeof(cbRecords)) == ERROR_SUCCESS;
}

// Pairs only replace options: a pair whose keyword has no record adds none.
BOOL storeFeatureKeywords(HANDLE hPrinter, const DevicePairRecord* pPairs, DWORD cPairs) {
  if (hPrinter == NULL || (pPairs == NULL && cPairs != 0)) return FALSE;
  BYTE* pRecords = NULL;
  DWORD cbRecords = 0;
  if (!readRecords(hPrinter, &pRecords, &cbRecords)) return TRUE;
  // A record takes at least 4 bytes and grows by at most a pair's option.
  DWORD cbOut = cbRecords + (cbRecords / 4 + 1) * DEVICE_PAIR_TEXT_BYTES;
  void* pvOut = NULL;
  BOOL bStored = FALSE;
  DWORD cbWritten = 0;
  if (memAllocZero(&pvOut, cbOut)) {
    if (rebuild(pRecords, cbRecords, pPairs, cPairs, static_cast<BYTE*>(pvOut), cbOut, &cbWritten)) {
      bStored = writeRecords(hPrinter, static_cast<BYTE*>(pvOut), cbWritten);
    } else {
      DBGLOG(DBG_ERROR, kDamaged);
    }
    memFree(pvOut);
  }
  memFree(pRecords);
  return bStored;
}
