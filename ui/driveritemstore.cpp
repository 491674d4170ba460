// Module state set on the sheet's thread without a lock, as the sheets run.
#include "ui/driveritemstore.h"

namespace {

// The store neither allocates nor frees what these pointers lead to; it only keeps copies of them.
// pItems also tells whether anything is stored.
struct StoredItems {
  HANDLE hPrinter;
  POEMUIOBJ poemuiobj;
  POPTITEM pItems;
  DWORD cItems;
};

StoredItems g_stored = {NULL, NULL, NULL, 0};

BOOL belongsTo(HANDLE hPrinter, POEMUIOBJ poemuiobj) {
  // The NULL test keeps an emptied store from matching a caller that passes NULL for both printer
  // and session.
  return g_stored.pItems != NULL && g_stored.hPrinter == hPrinter && g_stored.poemuiobj == poemuiobj;
}

}  // namespace

void DriverItemStore::remember(const OEMCUIPPARAM* pParam) {
  g_stored.hPrinter = pParam->hPrinter;
  g_stored.poemuiobj = pParam->poemuiobj;
  g_stored.pItems = pParam->pDrvOptItems;
  // Without an array the count is stored as 0, so take cannot pair a NULL list with a leftover
  // count.
  g_stored.cItems = pParam->pDrvOptItems != NULL ? pParam->cDrvOptItems : 0;
}

BOOL DriverItemStore::take(HANDLE hPrinter, POEMUIOBJ poemuiobj, POPTITEM* ppItems, DWORD* pcItems) {
  const BOOL bMatch = belongsTo(hPrinter, poemuiobj);
  *ppItems = bMatch ? g_stored.pItems : NULL;
  *pcItems = bMatch ? g_stored.cItems : 0;
  return bMatch;
}

void DriverItemStore::forget(HANDLE hPrinter, POEMUIOBJ poemuiobj) {
  if (belongsTo(hPrinter, poemuiobj)) clear();
}

void DriverItemStore::clear() {
  g_stored.hPrinter = NULL;
  g_stored.poemuiobj = NULL;
  g_stored.pItems = NULL;
  g_stored.cItems = 0;
}
