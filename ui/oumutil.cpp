#include "ui/oumutil.h"

#include "common/devmode.h"
#include "common/dmnames.h"

BOOL setUserSizeDefaults(OemDevmode* pDevmode) {
  if (pDevmode == NULL) return FALSE;
  const BOOL bOff = FALSE;
  const WCHAR szEmpty[1] = {0};
  const DWORD dwZero = 0;
  return setDevmodeField(pDevmode, kDmIntUserSize, OEMDM_TYPE_BOOL, &bOff) &&
         setDevmodeField(pDevmode, kDmIntUserSizeName, OEMDM_TYPE_WIDE, szEmpty) &&
         setDevmodeField(pDevmode, kDmIntUserPtWidth, OEMDM_TYPE_DWORD, &dwZero) &&
         setDevmodeField(pDevmode, kDmIntUserPtHeight, OEMDM_TYPE_DWORD, &dwZero);
}

// The predefined custom-size setting: five 32-bit values, width and height first.
#define CUSTOM_SIZE_VALUES 5

static const CHAR kInputSlot[] = "InputSlot";
static const CHAR kMediaType[] = "MediaType";

BOOL getDriverSetting(IPrintCoreUI2* pCore, POEMUIOBJ poemuiobj, LPCSTR pszFeature, PVOID pOutput, DWORD cbSize) {
  if (pCore == NULL) return FALSE;
  DWORD cbNeeded = 0;
  DWORD dwOptions = 0;
  return SUCCEEDED(pCore->DrvGetDriverSetting(poemuiobj, pszFeature, pOutput, cbSize, &cbNeeded, &dwOptions));
}

BOOL getInputSlotSetting(IPrintCoreUI2* pCore, POEMUIOBJ poemuiobj, PVOID pOutput, DWORD cbSize) {
  return getDriverSetting(pCore, poemuiobj, kInputSlot, pOutput, cbSize);
}

BOOL getMediaTypeSetting(IPrintCoreUI2* pCore, POEMUIOBJ poemuiobj, PVOID pOutput, DWORD cbSize) {
  return getDriverSetting(pCore, poemuiobj, kMediaType, pOutput, cbSize);
}

BOOL getCustomPageSizeSetting(IPrintCoreUI2* pCore, POEMUIOBJ poemuiobj, DWORD* pdwWidth, DWORD* pdwHeight) {
  DWORD adwValues[CUSTOM_SIZE_VALUES] = {};
  LPCSTR pszSetting = reinterpret_cast<LPCSTR>((ULONG_PTR)OEMGDS_PSDM_CUSTOMSIZE);
  if (!getDriverSetting(pCore, poemuiobj, pszSetting, adwValues, sizeof(adwValues))) return FALSE;
  if (pdwWidth != NULL) *pdwWidth = adwValues[0];
  if (pdwHeight != NULL) *pdwHeight = adwValues[1];
  return TRUE;
}
