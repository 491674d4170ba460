// The device option query of the printer types that can be asked.
#include "model/devicequery.h"

#include <string.h>

#include "common/debuglog.h"
#include "model/devicelibrary.h"
#include "model/modeltable.h"

static const CHAR kDbgSource[] = "devicequery";

static const CHAR kValueNetworkAddress[] = "_QVZADC_NetworkAddress";
#ifndef KALP_MODEL_32BIT
static const CHAR kValueCommunityName[] = "_QVZADC_CommunityName";
#endif
static const CHAR kValueHardDisk[] = "HardDisk";
static const CHAR kValuePaperSizeGroup[] = "PaperSizeGroupSetting";
static const CHAR kValueMemorySize[] = "MemorySizeInMByte";

static const CHAR kKeywordHardDisk[] = "TVHardDisk";
static const CHAR kKeywordTrays[] = "TVPaperTrayConfiguration";
static const CHAR kKeywordRegion[] = "TVRegionalPaperSetting";
static const CHAR kKeywordMemory[] = "InstalledMemory";

static const CHAR kTrue[] = "True";
static const CHAR kFalse[] = "False";

// The first tray value that reads "True" gives its option; none: kNoTrays.
struct TrayRow {
  LPCSTR pszValue;
  LPCSTR pszOption;
};
static const TrayRow kTrayRows[] = {
    {"InTrayEx3", "4Tray"},
    {"InTrayEx2", "3Tray"},
    {"InTrayEx1", "2Tray"},
};
static const CHAR kNoTrays[] = "None";

// "PaperSizeGroupSetting" 1..5.
static LPCSTR const kRegionOptions[] = {"Mm", "Inch", "Legal13", "Kai", "Legal"};

// The first row whose limit holds the size; the last row takes everything above.
struct MemoryRow {
  LONG lUpToMByte;
  LPCSTR pszOption;
};
static const MemoryRow kMemoryRows[] = {
    {256, "256Meg"},
    {384, "384Meg"},
    {0x7FFFFFFF, "640Meg"},
};

LPCSTR getDeviceBooleanText(HANDLE hDevice, LPCSTR pszName) {
  WORD wValue = 0;
  if (deviceGetValueBoolean(hDevice, pszName, 0, &wValue) != 0) return NULL;
  return wValue != 0 ? kTrue : kFalse;
}

void appendDeviceOptionPair(LPCSTR pszKeyword, LPCSTR pszOption, DeviceOptionList* pList, DWORD cMaxPairs) {
  if (pszKeyword == NULL || pszOption == NULL || pList->dwCount >= cMaxPairs) return;
  pList->pPairs[pList->dwCount].pszKeyword = pszKeyword;
  pList->pPairs[pList->dwCount].pszOption = pszOption;
  ++pList->dwCount;
}

static LPCSTR trayOption(HANDLE hDevice) {
  for (const TrayRow& row : kTrayRows) {
    LPCSTR pszValue = getDeviceBooleanText(hDevice, row.pszValue);
    if (pszValue == kTrue) return row.pszOption;
  }
  return kNoTrays;
}

static LPCSTR regionOption(HANDLE hDevice) {
  LONG lGroup = 0;
  if (deviceGetValueInteger(hDevice, kValuePaperSizeGroup, 0, &lGroup) != 0) return NULL;
  if (lGroup < 1 || lGroup > (LONG)(sizeof(kRegionOptions) / sizeof(kRegionOptions[0]))) return NULL;
  return kRegionOptions[lGroup - 1];
}

static LPCSTR memoryOption(HANDLE hDevice) {
  LONG lMByte = 0;
  if (deviceGetValueInteger(hDevice, kValueMemorySize, 0, &lMByte) != 0) return NULL;
  const MemoryRow* pRow = kMemoryRows;
  while (lMByte > pRow->lUpToMByte) ++pRow;
  return pRow->pszOption;
}

BOOL queryDeviceOptions(HANDLE hDevice, DeviceOptionList* pList, DWORD cMaxPairs) {
  pList->dwCount = 0;
  if (deviceGetValueString(hDevice, kValueNetworkAddress, 0, pList->pszNetworkAddress, DEVICE_ADDRESS_BYTES) != 0) {
    DBGLOG(DBG_ERROR, "Cannot get the device's network address.");
    return FALSE;
  }
  appendDeviceOptionPair(kKeywordHardDisk, getDeviceBooleanText(hDevice, kValueHardDisk), pList, cMaxPairs);
  appendDeviceOptionPair(kKeywordTrays, trayOption(hDevice), pList, cMaxPairs);
  appendDeviceOptionPair(kKeywordRegion, regionOption(hDevice), pList, cMaxPairs);
  appendDeviceOptionPair(kKeywordMemory, memoryOption(hDevice), pList, cMaxPairs);
  return pList->dwCount > 0;
}

void getDeviceOptions(WORD wPrinterType, const DeviceOptionQuery* pQuery, DeviceOptionList* pList) {
  if (pList == NULL) return;
  pList->dwCount = 0;
  const DeviceEntry* pEntry = findDeviceEntry(wPrinterType);
  if (pQuery == NULL || pQuery->cbSize != sizeof(DeviceOptionQuery) || pEntry == NULL) {
    DBGLOG(DBG_ERROR, "The device option query is refused. wPrnType=[%d]", wPrinterType);
    return;
  }
  if (pList->pPairs == NULL || pList->pszNetworkAddress == NULL) return;
  if (!setDeviceLibraryPath(pQuery->pszDeviceLibraryPath)) return;
  pEntry->pfnQueryOptions(pQuery->hDevice, pList, pEntry->wOptionCount);
#ifndef KALP_MODEL_32BIT
  LPSTR pszCommunity = pList->pszNetworkAddress + DEVICE_COMMUNITY_NAME_OFFSET;
  if (deviceGetValueString(pQuery->hDevice, kValueCommunityName, 0, pszCommunity, DEVICE_COMMUNITY_NAME_BYTES) != 0) {
    pszCommunity[0] = '\0';
  }
#endif
}
