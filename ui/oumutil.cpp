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
