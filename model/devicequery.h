// The device option query (id 1003): the printer's installed options read
// from the device as printer-description keyword and option pairs.
#pragma once

#include <windows.h>

#include "common/modelquery.h"

// Room the caller reserves for the network address text: the community name
// (64-bit build) starts DEVICE_COMMUNITY_NAME_OFFSET bytes after it and takes as many.
#ifdef KALP_MODEL_32BIT
#define DEVICE_ADDRESS_BYTES 32
#else
#define DEVICE_ADDRESS_BYTES DEVICE_COMMUNITY_NAME_OFFSET
#define DEVICE_COMMUNITY_NAME_BYTES DEVICE_COMMUNITY_NAME_OFFSET
#endif

// Id 1003: count 0, then, for this build's record size, a type with an entry
// and the remembered library path, the entry's query (and the community name).
void getDeviceOptions(WORD wPrinterType, const DeviceOptionQuery* pQuery, DeviceOptionList* pList);
// The pairs of type 9011, at most cMaxPairs; TRUE when the list holds a pair.
BOOL queryDeviceOptions(HANDLE hDevice, DeviceOptionList* pList, DWORD cMaxPairs);
// "True", "False" or NULL when the read fails.
LPCSTR getDeviceBooleanText(HANDLE hDevice, LPCSTR pszName);
// Appends and counts a pair when both texts are given and there is room.
void appendDeviceOptionPair(LPCSTR pszKeyword, LPCSTR pszOption, DeviceOptionList* pList, DWORD cMaxPairs);
