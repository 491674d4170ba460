// The private DEVMODE part: plug-in information, the DevMode modes and the
// defaults of a printer.
#include "ui/plugindevmode.h"

#include <string.h>

#include "common/devmode.h"
#include "common/devmode_convert.h"
#include "common/dmnames.h"
#include "common/pdvalue.h"
#include "common/printerid.h"
#include "ui/oumiset.h"
#include "ui/oumutil.h"
#include "ui/uicntrl.h"

// Answers in two steps, as spooler-style queries do: a call with a NULL or short buffer stores 4
// in *pcbNeeded and fails with ERROR_INSUFFICIENT_BUFFER, and a second call with 4 bytes or more
// receives the value.
BOOL getPluginInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) {
  DWORD dwValue = 0;
  if (!pluginInfoValue(dwMode, &dwValue)) {
    if (pcbNeeded != NULL) *pcbNeeded = 0;
    return failWith(ERROR_INVALID_PARAMETER);
  }
  // Nowhere to say the size: refused rather than written through NULL.
  if (pcbNeeded == NULL) return failWith(ERROR_INVALID_PARAMETER);
  if (pBuffer != NULL && IsBadWritePtr(pBuffer, cbSize)) {
    *pcbNeeded = 0;
    return failWith(ERROR_INVALID_PARAMETER);
  }
  *pcbNeeded = sizeof(DWORD);
  if (pBuffer == NULL || cbSize < sizeof(DWORD)) return failWith(ERROR_INSUFFICIENT_BUFFER);
  memcpy(pBuffer, &dwValue, sizeof(dwValue));
  return TRUE;
}

// The checks grow with the mode. OEMDM_SIZE needs only the parameter block, OEMDM_DEFAULT also an
// output record, and the two remaining modes an input record and a large enough cbBufSize too.
BOOL handleOemDevMode(DWORD dwMode, POEMDMPARAM pParam) {
  if (pParam == NULL || dwMode < OEMDM_SIZE || dwMode > OEMDM_MERGE) return failWith(ERROR_INVALID_PARAMETER);
  if (dwMode == OEMDM_SIZE) return getOemDevmodeSize(&pParam->cbBufSize);
  OemDevmode* pOut = (OemDevmode*)pParam->pOEMDMOut;
  if (pOut == NULL) return failWith(ERROR_INVALID_PARAMETER);
  // The record is initialized before the printer's defaults go in, and a failed initialization
  // skips them.
  if (dwMode == OEMDM_DEFAULT) return initOemDevmode(pOut) && defaultOemDevmode(pParam->hPrinter, pOut);
  if (pParam->pOEMDMIn == NULL) return failWith(ERROR_INVALID_PARAMETER);
  if (pParam->cbBufSize < OEMDEVMODE_SIZE) return failWith(ERROR_INSUFFICIENT_BUFFER);
  if (dwMode == OEMDM_CONVERT) {
    return convertOemDmRequest(pParam);
  }
  return mergeOemDevmode(pOut, (const OemDevmode*)pParam->pOEMDMIn);
}

// Fills in a record that must already be initialized. FALSE can leave it half done: if the printer
// ID cannot be had, the printer type is already set but the later defaults are not.
BOOL defaultOemDevmode(HANDLE hPrinter, OemDevmode* pDevmode) {
  WORD wPrinterType = 0;
  if (!queryPrinterType(hPrinter, &wPrinterType)) return FALSE;
  setPrinterType(pDevmode, wPrinterType);
  GUID guid = {};
  if (!ensurePrinterId(hPrinter, &guid)) return FALSE;
  setPrinterGuid(pDevmode, &guid);
  setUserSizeDefaults(pDevmode);
  setDocServerDefault(hPrinter, pDevmode);
  PDValueHolder holder(hPrinter);
  setDevmodeField(pDevmode, kDmSpecifyDocName, OEMDM_TYPE_ANSI, holder.getSpecifyDocNameDefault());
  return TRUE;
}
