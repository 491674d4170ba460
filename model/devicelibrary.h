// The device-communication library as the model library reads device values
// through it: loaded from the remembered full path for each read, one export
// called, freed again (the caller keeps its own load while the device is open).
#pragma once

#include <windows.h>

// What a getter answers when the library, a loader function or the export is missing.
#define DEVICE_READ_FAILED 1
// The most a text answer of the library takes, terminator included.
#define DEVICE_TEXT_BYTES 256

// The first full path ("X:\...", at most 259 characters) is remembered; a
// later path must equal it byte for byte; NULL, a relative or a longer path fails.
BOOL setDeviceLibraryPath(LPCSTR pszPath);

// Each answers the export's result (0: success) or DEVICE_READ_FAILED.
DWORD deviceGetValueBoolean(HANDLE hDevice, LPCSTR pszName, WORD wIndex, WORD* pwValue);
DWORD deviceGetValueInteger(HANDLE hDevice, LPCSTR pszName, WORD wIndex, LONG* plValue);
// The text is read into a buffer of DEVICE_TEXT_BYTES and copied only when it
// is terminated there and fits cbBuf with its terminator; else DEVICE_READ_FAILED.
DWORD deviceGetValueString(HANDLE hDevice, LPCSTR pszName, WORD wIndex, LPSTR pszBuf, DWORD cbBuf);
