#include "ui/oumutil.h"

#include "common/devmode.h"

static const CHAR kIntUserSize[] = "$IntUserSize";
static const CHAR kIntUserSizeName[] = "$IntUserSizeName";
static const CHAR kIntUserPtWidth[] = "$IntUserPtWidth";
static const CHAR kIntUserPtHeight[] = "$IntUserPtHeight";

BOOL setUserSizeDefaults(OemDevmode* pDevmode) {
  if (pDevmode == NULL) return FALSE;
  const BOOL bOff = FALSE;
  const WCHAR szEmpty[1] = {0};
  const DWORD dwZero = 0;
  return setDevmodeField(pDevmode, kIntUserSize, OEMDM_TYPE_BOOL, &bOff) &&
         setDevmodeField(pDevmode, kIntUserSizeName, OEMDM_TYPE_WIDE, szEmpty) &&
         setDevmodeField(pDevmode, kIntUserPtWidth, OEMDM_TYPE_DWORD, &dwZero) &&
         setDevmodeField(pDevmode, kIntUserPtHeight, OEMDM_TYPE_DWORD, &dwZero);
}
