// One connection to the printer through the outside device-communication
// library. The library is loaded from the driver's own directory by its full
// path when the connection opens and stays loaded until it closes, so the
// library's connection never outlives its code.
#pragma once

#include <windows.h>

#include "common/modelquery.h"
#include "ui/deviceconnectionparams.h"

// What a call answers when the library or its export cannot be had.
#define DEVICE_CALL_FAILED 1
// The most a text answer of the library takes, terminator included.
#define DEVICE_TEXT_BYTES 256

class DeviceConnection {
 public:
  DeviceConnection();
  ~DeviceConnection();
  DeviceConnection(const DeviceConnection&) = delete;
  DeviceConnection& operator=(const DeviceConnection&) = delete;

  // The first full path is remembered (cut to 259 characters); a later path
  // must equal it; NULL, an empty or a relative path fails.
  static BOOL setLibraryPath(LPCSTR pszPath);

  // Loads the library and opens; FALSE (nothing held) when either fails.
  BOOL open(LPCSTR pszAuxLibrary, LPCSTR pszModelLibrary);
  DWORD setAttribute(LPCSTR pszName, const void* pValue);
  DWORD select(HWND hwndOwner, LPCSTR pszPort, LPCSTR pszProduct, LPCSTR pszOid);
  // Read into DEVICE_TEXT_BYTES and copied only when terminated there and
  // shorter than cbBuf; else DEVICE_CALL_FAILED and pszBuf holds "".
  DWORD getValueString(LPCSTR pszName, WORD wIndex, LPSTR pszBuf, DWORD cbBuf);
  // Closes the connection and frees the library; nothing when not open.
  DWORD close();

  HANDLE handle() const { return m_hDevice; }
  BOOL isOpen() const { return m_hDevice != NULL; }

 private:
  FARPROC entry(LPCSTR pszName) const;

  HMODULE m_hLibrary;
  HANDLE m_hDevice;
};

// setLibraryPath, open, then "_QVZADC_LangId" (when not 0), "_QVZADC_Mode",
// "_QVZADC_EWSTryAddress" (mode 2 with a saved address) and select; a failing
// step closes again. FALSE when the connection is not open.
BOOL openDeviceConnection(const DeviceConnectionParams* pParams, const DeviceAccessInfo* pAccess,
                          DeviceConnection* pConnection);
