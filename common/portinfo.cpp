#include "common/portinfo.h"

#include <string.h>

#include "common/memory.h"
#include "common/pdnames.h"

static const WCHAR* const kValueLastCheckedPort = kPdLastCheckedPort;
static const WCHAR kValueProtocol[] = u"Protocol";
static const WCHAR kPortFile[] = u"FILE:";
static const WCHAR kPortCom[] = u"COM";
static const WCHAR kPortLpt[] = u"LPT";
static const WCHAR kPortQvUsb[] = u"QVUSB";
static const WCHAR kPortUsb[] = u"USB";

#define PORT_NAME_CHARS MAX_PATH
#define USB_PORT_DIGITS 3
#define SECONDS_PER_DAY 86400

static BOOL isDigit(WCHAR ch) { return ch >= u'0' && ch <= u'9'; }

static BOOL startsWith(LPCWSTR pszText, LPCWSTR pszPrefix) {
  return wcsncmp(pszText, pszPrefix, wcslen(pszPrefix)) == 0;
}

// A copy of the port, cut to fit, with ":" appended when it does not end with one.
static void withColon(LPWSTR pszOut, LPCWSTR pszPort) {
  lstrcpynW(pszOut, pszPort, PORT_NAME_CHARS);
  DWORD cch = (DWORD)lstrlenW(pszOut);
  if (cch == 0 || pszOut[cch - 1] != u':') {
    pszOut[cch] = u':';
    pszOut[cch + 1] = 0;
  }
}

BOOL updateLastCheckedPort(HANDLE hPrinter, LPCWSTR pszPort) {
  if (hPrinter == NULL || pszPort == NULL) return FALSE;
  WCHAR szStored[PORT_NAME_CHARS];
  DWORD dwType = REG_NONE;
  DWORD cbNeeded = 0;
  DWORD dwResult = GetPrinterDataW(hPrinter, (LPWSTR)kValueLastCheckedPort, &dwType, (LPBYTE)szStored,
                                   sizeof(szStored), &cbNeeded);
  // Only a terminated text is compared; anything else counts as no port checked yet.
  if (dwResult == ERROR_SUCCESS && dwType == REG_SZ && cbNeeded >= sizeof(WCHAR) && cbNeeded <= sizeof(szStored) &&
      szStored[cbNeeded / sizeof(WCHAR) - 1] == 0) {
    WCHAR szOld[PORT_NAME_CHARS + 1];
    WCHAR szNew[PORT_NAME_CHARS + 1];
    withColon(szOld, szStored);
    withColon(szNew, pszPort);
    if (_wcsicmp(szOld, szNew) == 0) return FALSE;
  }
  DWORD cbPort = ((DWORD)lstrlenW(pszPort) + 1) * sizeof(WCHAR);
  SetPrinterDataW(hPrinter, (LPWSTR)kValueLastCheckedPort, REG_SZ, (LPBYTE)pszPort, cbPort);
  return TRUE;
}

BOOL matchesPortPattern(LPCWSTR pszPort, LPCWSTR pszPrefix) {
  if (pszPort == NULL || pszPrefix == NULL || !startsWith(pszPort, pszPrefix)) return FALSE;
  LPCWSTR psz = pszPort + wcslen(pszPrefix);
  if (!isDigit(*psz)) return FALSE;
  while (isDigit(*psz)) psz++;
  return psz[0] == u':' && psz[1] == 0;
}

// "USB" and exactly three digits, then "," or the end.
static BOOL isUsbPort(LPCWSTR pszPort) {
  if (!startsWith(pszPort, kPortUsb)) return FALSE;
  LPCWSTR psz = pszPort + wcslen(kPortUsb);
  for (int i = 0; i < USB_PORT_DIGITS; i++) {
    if (!isDigit(psz[i])) return FALSE;
  }
  return psz[USB_PORT_DIGITS] == u',' || psz[USB_PORT_DIGITS] == 0;
}

BOOL isNetworkPort(HANDLE hPrinter, LPCWSTR pszPort) {
  if (hPrinter == NULL || pszPort == NULL) return FALSE;
  if (startsWith(pszPort, kPortFile) || matchesPortPattern(pszPort, kPortCom) || matchesPortPattern(pszPort, kPortLpt) ||
      startsWith(pszPort, kPortQvUsb) || isUsbPort(pszPort)) {
    return FALSE;
  }
  return TRUE;
}

BOOL updatePortProtocol(HANDLE hPrinter, LPCWSTR pszPort) {
  if (!updateLastCheckedPort(hPrinter, pszPort)) return FALSE;
  WCHAR szPort[PORT_NAME_CHARS + 1];
  lstrcpynW(szPort, pszPort, PORT_NAME_CHARS);
  _wcsupr(szPort);
  DWORD dwProtocol = PORT_PROTOCOL_LOCAL;
  if (isNetworkPort(hPrinter, szPort)) {
    WCHAR szColon[PORT_NAME_CHARS + 1];
    withColon(szColon, szPort);
    if (isNetworkPort(hPrinter, szColon)) dwProtocol = PORT_PROTOCOL_NETWORK;
  }
  return SetPrinterDataW(hPrinter, (LPWSTR)kValueProtocol, REG_DWORD, (LPBYTE)&dwProtocol, sizeof(dwProtocol)) ==
         ERROR_SUCCESS;
}

PRINTER_INFO_2W* allocPrinterInfo2(HANDLE hPrinter) {
  if (hPrinter == NULL) return NULL;
  DWORD cbNeeded = 0;
  GetPrinterW(hPrinter, 2, NULL, 0, &cbNeeded);
  if (cbNeeded < sizeof(PRINTER_INFO_2W)) return NULL;
  PRINTER_INFO_2W* pInfo = NULL;
  if (!memAlloc(NULL, (void**)&pInfo, cbNeeded)) return NULL;
  if (!GetPrinterW(hPrinter, 2, (LPBYTE)pInfo, cbNeeded, &cbNeeded)) {
    memFree(pInfo);
    return NULL;
  }
  return pInfo;
}

void freePrinterInfo2(PRINTER_INFO_2W* pInfo) {
  if (pInfo != NULL) memFree(pInfo);
}

BOOL isRawOnlyPrinter(HANDLE hPrinter) {
#ifdef KALP_KERNEL_MODE
  // The engine gives no printer attributes.
  (void)hPrinter;
  return FALSE;
#else
  PRINTER_INFO_2W* pInfo = allocPrinterInfo2(hPrinter);
  if (pInfo == NULL) return FALSE;
  BOOL bRawOnly = (pInfo->Attributes & PRINTER_ATTRIBUTE_RAW_ONLY) != 0;
  freePrinterInfo2(pInfo);
  return bRawOnly;
#endif
}

static LONGLONG daysFromCivil(LONGLONG llYear, DWORD dwMonth, DWORD dwDay) {
  llYear -= dwMonth <= 2;
  LONGLONG llEra = (llYear >= 0 ? llYear : llYear - 399) / 400;
  DWORD dwYearOfEra = (DWORD)(llYear - llEra * 400);
  DWORD dwDayOfYear = (153 * (dwMonth + (dwMonth > 2 ? -3 : 9)) + 2) / 5 + dwDay - 1;
  DWORD dwDayOfEra = dwYearOfEra * 365 + dwYearOfEra / 4 - dwYearOfEra / 100 + dwDayOfYear;
  return llEra * 146097 + (LONGLONG)dwDayOfEra - 719468;
}

LONGLONG civilSeconds(LONGLONG llYear, DWORD dwMonth, DWORD dwDay, DWORD dwHour, DWORD dwMinute, DWORD dwSecond) {
  return daysFromCivil(llYear, dwMonth, dwDay) * SECONDS_PER_DAY + dwHour * 3600LL + dwMinute * 60LL + dwSecond;
}

static LONGLONG systemTimeSeconds(const SYSTEMTIME* pst) {
  return civilSeconds(pst->wYear, pst->wMonth, pst->wDay, pst->wHour, pst->wMinute, pst->wSecond);
}

LONGLONG currentUtcSeconds(LONGLONG* pllBiasSeconds) {
  SYSTEMTIME stUtc;
  SYSTEMTIME stLocal;
  GetSystemTime(&stUtc);
  GetLocalTime(&stLocal);
  LONGLONG llUtc = systemTimeSeconds(&stUtc);
  LONGLONG llDiff = systemTimeSeconds(&stLocal) - llUtc;
  *pllBiasSeconds = (llDiff + (llDiff >= 0 ? 30 : -30)) / 60 * 60;
  return llUtc;
}

struct tm* nextStartTime(time_t tNow, int iMinute, int iHour) {
  // Local time is broken down as UTC shifted by the machine's bias.
  LONGLONG llBias = 0;
  currentUtcSeconds(&llBias);
  time_t tLocal = (time_t)(tNow + llBias);
  struct tm* pTime = gmtime(&tLocal);
  if (pTime == NULL) return NULL;
  if (iHour * 60 + iMinute < pTime->tm_hour * 60 + pTime->tm_min) {
    tLocal += SECONDS_PER_DAY;
    pTime = gmtime(&tLocal);
    if (pTime == NULL) return NULL;
  }
  pTime->tm_sec = 0;
  pTime->tm_hour = iHour;
  pTime->tm_min = iMinute;
  return pTime;
}
