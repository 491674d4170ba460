// The printer's port and printer information: the port's class for the
// printer data value "Protocol", the raw-only test and a delayed job's start.
#pragma once

#include <time.h>
#include <windows.h>
#include <winspool.h>

#define PORT_PROTOCOL_LOCAL 0
#define PORT_PROTOCOL_NETWORK 16

// TRUE when the port differs (without case, ":" appended) from "OEMLastCheckedPort"; then stores it.
BOOL updateLastCheckedPort(HANDLE hPrinter, LPCWSTR pszPort);
// On a new port stores "Protocol" (0 local, 16 network); whether that store succeeded.
BOOL updatePortProtocol(HANDLE hPrinter, LPCWSTR pszPort);
// FALSE for local ports (FILE:, COMn:, LPTn:, QVUSB..., USBnnn); case-sensitive.
BOOL isNetworkPort(HANDLE hPrinter, LPCWSTR pszPort);
// The prefix, one or more decimal digits and ":" (COM1:, LPT12:).
BOOL matchesPortPattern(LPCWSTR pszPort, LPCWSTR pszPrefix);
// The level 2 information in a block of the private heap; NULL on failure.
PRINTER_INFO_2W* allocPrinterInfo2(HANDLE hPrinter);
void freePrinterInfo2(PRINTER_INFO_2W* pInfo);
BOOL isRawOnlyPrinter(HANDLE hPrinter);
// Local time of the next hour:minute (today when not earlier than now, else
// tomorrow), seconds 0; a pointer to the C runtime's static time record.
struct tm* nextStartTime(time_t tNow, int iMinute, int iHour);
// Seconds since 1970 of a Gregorian date and time of day (no time zone).
LONGLONG civilSeconds(LONGLONG llYear, DWORD dwMonth, DWORD dwDay, DWORD dwHour, DWORD dwMinute, DWORD dwSecond);
// The machine's time now as UTC seconds since 1970, and its offset of local
// time in whole minutes (so that a second passing between the reads does not count).
LONGLONG currentUtcSeconds(LONGLONG* pllBiasSeconds);
