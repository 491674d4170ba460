// Job attributes from the driver's page order, and the print-speed priority
// test of the document events.
#include "ui/jobattributes.h"

#include <winspool.h>

#include "common/dmnames.h"
#include "common/dmvalue.h"
#include "common/pdvalue.h"
#include "ui/uicntrl.h"

BOOL queryJobAttributes(PDEVMODEW pDevmode, const BYTE* pAttributeInfo) {
  if (pDevmode == NULL || pAttributeInfo == NULL) return failWith(ERROR_INVALID_PARAMETER);
  DWORD dwPageOrder = ((const ATTRIBUTE_INFO_1*)pAttributeInfo)->dwDrvPageOrderFlags;
  DevmodeValues values(pDevmode, NULL, NULL);
  values.setBool(kDmBookletSetting, (dwPageOrder & BOOKLET_PRINT) != 0);
  return TRUE;
}

BOOL arePsFeaturesDisabled(HANDLE hPrinter) {
  PDValue value(hPrinter);
  return value.isPsFeatureDisabled(0);
}
