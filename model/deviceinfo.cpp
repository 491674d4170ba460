// Device-access data of the printer types and the printer picture.
#include "model/deviceinfo.h"

#include <string.h>

#include "common/stringlist.h"
#include "model/modeltable.h"

void getDeviceAccessInfo(WORD wPrinterType, DeviceAccessInfo* pInfo) {
  const DeviceEntry* pEntry = findDeviceEntry(wPrinterType);
  if (pInfo == NULL || pEntry == NULL || pInfo->cbSize != sizeof(DeviceAccessInfo)) return;
  pInfo->pszModelLibrary = pEntry->pszModelLibrary;
  pInfo->pszSnmpOid = pEntry->pszSnmpOid;
  pInfo->pszWebPath = pEntry->pszWebPath;
}

void getDeviceOptionCount(WORD wPrinterType, DWORD* pdwCount) {
  if (pdwCount == NULL) return;
  const DeviceEntry* pEntry = findDeviceEntry(wPrinterType);
  *pdwCount = pEntry != NULL ? pEntry->wOptionCount : 0;
}

void getPaperTrayKeywords(const DWORD* pcbCapacity, LPSTR pszBuf) {
  if (pcbCapacity == NULL || pszBuf == NULL || *pcbCapacity < g_cbPictureKeywords) return;
  memcpy(pszBuf, g_szPictureKeywords, g_cbPictureKeywords);
}

static BOOL equalLists(const StringList& first, const StringList& second) {
  if (first.count() != second.count()) return FALSE;
  for (LONG lIndex = 0; lIndex < first.count(); ++lIndex) {
    if (strcmp(first.at(lIndex), second.at(lIndex)) != 0) return FALSE;
  }
  return TRUE;
}

// The options of the picture's keywords, in the keywords' order; a missing key adds nothing.
static void collectPictureOptions(LPCSTR pszOptionList, StringList* pOptions) {
  KeyValueList options(pszOptionList, '\0');
  StringList keywords(g_szPictureKeywords);
  for (LPCSTR pszKeyword = keywords.first(); pszKeyword != NULL; pszKeyword = keywords.next()) {
    LPCSTR pszOption = options.valueOf(pszKeyword);
    if (pszOption != NULL) pOptions->add(pszOption);
  }
}

void getPrinterPictureId(LPCSTR pszOptionList, DWORD* pdwBitmapId) {
  if (pdwBitmapId == NULL) return;
  StringList selected;
  collectPictureOptions(pszOptionList, &selected);
  *pdwBitmapId = 0;
  for (const PrinterPictureEntry* pRow = g_printerPictures; pRow->pszOption != NULL; ++pRow) {
    StringList candidate;
    candidate.add(pRow->pszOption);
    if (equalLists(candidate, selected)) {
      *pdwBitmapId = pRow->dwBitmapId;
      return;
    }
  }
}
