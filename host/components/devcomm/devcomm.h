// The outside device-communication library (kalzdev.dll) as this machine
// plays it: connections to the printers described in devices.h, found at the
// address of a standard TCP/IP port ("IP_<address>") or, when told, at the
// address to try first; nothing goes to the network. Every call is logged.
#pragma once

#include <windows.h>

#define KALZDEV_FILE_NAME u"kalzdev.dll"

// The library's exports. Every call but OpenDevice answers 0 for success.
// OpenDevice: a connection (not NULL) unless scripted to fail.
typedef HANDLE(WINAPI* PFN_QVZADC_OPENDEVICE)(LPCSTR pszAuxLibrary, LPCSTR pszModelLibrary, DWORD dwReserved);
// "_QVZADC_LangId" and "_QVZADC_Mode" point at a WORD, "_QVZADC_EWSTryAddress" at a text.
typedef DWORD(WINAPI* PFN_QVZADC_SETATTRIBUTE)(HANDLE hDevice, LPCSTR pszName, const void* pValue);
// Finds the printer: the address to try (mode 2), else the port's; 1 when none answers.
typedef DWORD(WINAPI* PFN_QVZADC_SELECTDEVICE)(HANDLE hDevice, HWND hwndOwner, LPCSTR pszPort, LPCSTR pszProduct,
                                               LPCSTR pszOid);
// Texts of at most 255 bytes and a terminator.
typedef DWORD(WINAPI* PFN_QVZADC_GETVALUESTRING)(HANDLE hDevice, LPCSTR pszName, WORD wIndex, LPSTR pszBuf);
typedef DWORD(WINAPI* PFN_QVZADC_GETVALUEBOOLEAN)(HANDLE hDevice, LPCSTR pszName, WORD wIndex, WORD* pwValue);
typedef DWORD(WINAPI* PFN_QVZADC_GETVALUEINTEGER)(HANDLE hDevice, LPCSTR pszName, WORD wIndex, LONG* plValue);
typedef DWORD(WINAPI* PFN_QVZADC_CLOSEDEVICE)(HANDLE hDevice);

// Script exports, looked up with GetProcAddress on the loaded library.
// Whether OpenDevice makes connections (default TRUE).
typedef void(WINAPI* PFN_KALZDEV_SET_OPEN_RESULT)(BOOL bOpens);
// The calls so far, one line each:
//   OpenDevice kalzaux32.dll kalzm03.dll 0 -> 1
//   SetAttribute 1 _QVZADC_LangId 1041 -> 0
//   SetAttribute 1 _QVZADC_EWSTryAddress "10.0.0.7" -> 0
//   SelectDevice 1 <window in hex> "IP_192.168.1.20" "Color Lumaprint 4150D" "<oid>" -> 0 at 192.168.1.20
//   GetValueString 1 _QVZADC_NetworkAddress 0 -> 0 "192.168.1.20"
//   GetValueBoolean 1 HardDisk 0 -> 0 1     GetValueInteger 1 MemorySizeInMByte 0 -> 0 384
//   CloseDevice 1 -> 0
// each followed by " loads N", the library's load count at the call; copies
// what fits with a terminator, answers the bytes needed with it.
typedef DWORD(WINAPI* PFN_KALZDEV_LOG)(LPSTR pBuffer, DWORD cbBuffer);
// Connections open now.
typedef LONG(WINAPI* PFN_KALZDEV_OPEN_CONNECTIONS)(void);
