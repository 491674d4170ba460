#include "ui/uicntrl.h"

#include "common/coremain.h"
#include "common/debuglog.h"
#include "common/modelquery.h"
#include "common/ppdlookup.h"

static const CHAR kDbgSource[] = "uicntrl";

static const CHAR kMsgNoPrinterType[] = "Not support QVPS_MDLQUERY_GETPRINTERTYPE. szProductName=[%s]";

BOOL failWith(DWORD dwError) {
  SetLastError(dwError);
  return FALSE;
}

BOOL queryPrinterType(HANDLE hPrinter, WORD* pwPrinterType) {
  if (pwPrinterType == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  CHAR szProduct[PRODUCT_NAME_BYTES] = {};
  DWORD cbProduct = sizeof(szProduct);
  if (!getPpdProductName(hPrinter, szProduct, &cbProduct)) return FALSE;
  WORD wType = 0;
  if (!callModel(QVPS_MDLQUERY_GETPRINTERTYPE, 0, szProduct, &wType)) {
    DBGLOG(DBG_ERROR, kMsgNoPrinterType, szProduct);
    return FALSE;
  }
  *pwPrinterType = wType;
  return TRUE;
}
