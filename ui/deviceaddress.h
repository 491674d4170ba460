// The printer's network address as the device answers it, checked before
// use, and the printer's web page built from it.
#pragma once

#include <windows.h>

#define DEVICE_URL_BYTES 256

// A dotted IPv4 address, an IPv6 address or a host name of letters, digits
// and hyphens in dot-separated labels; nothing else (no scheme, port, path or blank).
BOOL isValidDeviceAddress(LPCSTR pszAddress);
BOOL isIpv6Address(LPCSTR pszAddress);
// "http://" + the address (an IPv6 one in brackets) + the page's path (empty
// or from "/" on, without blanks or controls); FALSE when the address or the
// path is refused or the URL does not fit cbUrl.
BOOL buildDeviceUrl(LPCSTR pszAddress, LPCSTR pszWebPath, LPSTR pszUrl, DWORD cbUrl);
// Begins with "http://" or "https://" (any case) and holds no blank or control.
BOOL isWebPageUrl(LPCSTR pszUrl);
