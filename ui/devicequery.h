// The Initial Settings page's query of the printer: its network address and
// installed options read through the model library, the core driver's
// installable-option items set from them.
#pragma once

#include <prcomoem.h>
#include <windows.h>

#include "common/modelquery.h"
#include "ui/sheetcontext.h"

#define DEVICE_PAIR_TEXT_BYTES 41
#define DEVICE_NET_ADDRESS_CHARS 65
// Controls of the page's address.
#define IDC_DEVICE_ADDRESS_LABEL 10111
#define IDC_DEVICE_ADDRESS 10112

struct DevicePairRecord {
  CHAR szKeyword[DEVICE_PAIR_TEXT_BYTES];
  CHAR szOption[DEVICE_PAIR_TEXT_BYTES];
};

// What the page keeps of the last query; pPairs is the private heap's.
struct DeviceQueryState {
  DWORD cPairs;
  DevicePairRecord* pPairs;
  WCHAR szNetAddress[DEVICE_NET_ADDRESS_CHARS];
};

// Asks the printer; TRUE when options were read. The state's previous pairs
// are replaced; without an answer it holds none.
BOOL queryPrinterInformation(DeviceQueryState* pState, HWND hwndPage, HANDLE hPrinter, POEMUIOBJ poemuiobj,
                             SheetContext* pContext);
// Sets the driver's item of each pair the core knows and keeps every pair in
// the state; TRUE when an item was set.
BOOL applyDeviceOptionPairs(const DeviceOptionList* pList, DWORD cPairs, POEMUIOBJ poemuiobj, SheetContext* pContext,
                            DeviceQueryState* pState);
// The sheet's driver item of the keyword to that option index; FALSE without
// such an item or when the core refuses the change.
BOOL setDriverItemSelection(SheetContext* pContext, POEMUIOBJ poemuiobj, LPCSTR pszKeyword, LONG lIndex);
void freeDevicePairs(DeviceQueryState* pState);
