// What one connection to the printer is opened with.
#pragma once

#include <windows.h>

#define DEVICE_MODE_QUERY 1
#define DEVICE_MODE_WEB_PAGE 2

#define DEVICE_LIBRARY_PATH_BYTES 260
#define DEVICE_AUX_LIBRARY_BYTES 256
#define DEVICE_PRODUCT_BYTES 64
#define DEVICE_PORT_BYTES 260
#define DEVICE_SAVED_ADDRESS_BYTES 42

// The model library's string with the language id of its resources.
#define IDS_DEVICE_LANGUAGE_ID 24000

struct DeviceConnectionParams {
  HWND hwndOwner;
  WORD wMode;
  // The module's own directory and its string 7.
  CHAR szLibraryPath[DEVICE_LIBRARY_PATH_BYTES];
  CHAR szAuxLibrary[DEVICE_AUX_LIBRARY_BYTES];
  CHAR szProduct[DEVICE_PRODUCT_BYTES];
  CHAR szPort[DEVICE_PORT_BYTES];
  // "OEMNetAddress", web page only.
  CHAR szSavedAddress[DEVICE_SAVED_ADDRESS_BYTES];
  WORD wLangId;
};

// Fills the record for the printer; FALSE without the library path, the
// product name or the printer's port.
BOOL fillDeviceConnectionParams(DeviceConnectionParams* pParams, HWND hwndOwner, WORD wMode, HANDLE hPrinter,
                                HMODULE hModelLibrary);
// The decimal number of the model library's string 24000; 0 when it is not one.
WORD readDeviceLanguageId(HMODULE hModelLibrary);
