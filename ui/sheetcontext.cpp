/*
 * Creates, finds and frees the block of data that a sheet's pages share through pOEMUserData.
 * Creation must come first, since the help map copy is stored in the block, and destruction
 * releases the block's contents before the block itself.
 */
#include "ui/sheetcontext.h"

#include <string.h>

#include "common/memory.h"
#include "ui/documentpages.h"
#include "ui/features.h"

#define NO_HELP ((DWORD)-1)

// Read the numbers in pairs: controls 10111 and 10112 both lead to help 10005, and 10109 has none.
// New pairs go before the closing 0, 0.
const DWORD kSheetHelpMap[] = {
    10000, 10000, 10001, 10001, 10002, 10002, 10003, 10003, 10113, 10004, 10111, 10005, 10112, 10005,
    10102, 10102, 10103, 10102, 10104, 10107, 10107, 10103, 10109, NO_HELP, 10108, 10103, 10110, 10103,
    10114, 10108, 10201, 10401, 10202, 10402, 10203, 10403, 10204, 10403, 10205, 10404, 10206, 10404,
    10303, 10404, 10207, 10405, 10208, 10405, 10209, 10406, 10210, 10406, 10212, 10407, 10214, 10407,
    10211, 10408, 10213, 10408, 10215, 10409, 10217, 10410, 10216, 10411, 10301, 10412, 10302, 10413,
    10004, NO_HELP, 10604, 10500, 10606, 10501, 10605, 10502, 10601, NO_HELP, 10602, NO_HELP, 10603, NO_HELP,
    10004, NO_HELP, 10702, NO_HELP, 10701, NO_HELP, 0, 0,
};
// Other files see the array without its length, so the size is exported from here.
const DWORD kSheetHelpMapBytes = sizeof(kSheetHelpMap);

SheetContext* createSheetContext(POEMUIPSPARAM pParam) {
  void* pv = NULL;
  if (pParam == NULL || !memAlloc(pParam->hOEMHeap, &pv, sizeof(SheetContext))) return NULL;
  // Destruction relies on this zeroing: members never filled stay NULL and are skipped or harmless
  // to delete.
  memset(pv, 0, sizeof(SheetContext));
  pParam->pOEMUserData = pv;
  return static_cast<SheetContext*>(pv);
}

SheetContext* sheetContextOf(POEMUIPSPARAM pParam) {
  return pParam != NULL ? static_cast<SheetContext*>(pParam->pOEMUserData) : NULL;
}

BOOL destroySheetContext(POEMUIPSPARAM pParam) {
  SheetContext* pContext = sheetContextOf(pParam);
  if (pContext == NULL) return FALSE;
  delete pContext->pFeatures;
  deleteDocumentPages(pContext);
  if (pContext->pdwHelpMap != NULL) memFree(pContext->pdwHelpMap);
  memFree(pContext);
  // With the pointer cleared, a second call returns FALSE instead of freeing the block twice.
  pParam->pOEMUserData = NULL;
  return TRUE;
}

BOOL duplicateHelpMap(SheetContext* pContext, HANDLE hHeap) {
  void* pv = NULL;
  if (!memAlloc(hHeap, &pv, kSheetHelpMapBytes)) return FALSE;
  memcpy(pv, kSheetHelpMap, kSheetHelpMapBytes);
  pContext->pdwHelpMap = static_cast<DWORD*>(pv);
  return TRUE;
}

LPWSTR copySheetText(HANDLE hHeap, LPCWSTR pszText, DWORD cchMax) {
  // Adding 1 to cch avoids an underflow when cchMax is 0. With cchMax 5, "abcdefg" is cut to
  // "abcd"; a NULL text gives an empty copy, not NULL.
  DWORD cch = 0;
  while (pszText != NULL && cch + 1 < cchMax && pszText[cch] != 0) ++cch;
  void* pv = NULL;
  if (!memAlloc(hHeap, &pv, (cch + 1) * (DWORD)sizeof(WCHAR))) return NULL;
  LPWSTR psz = static_cast<LPWSTR>(pv);
  if (cch > 0) memcpy(psz, pszText, cch * sizeof(WCHAR));
  psz[cch] = 0;
  return psz;
}
