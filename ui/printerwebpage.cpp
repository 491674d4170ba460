// The printer's web page.
#include "ui/printerwebpage.h"

#include <string.h>

#include "common/coremain.h"
#include "common/debuglog.h"
#include "common/devmode.h"
#include "common/modelquery.h"
#include "ui/deviceaddress.h"
#include "ui/deviceconnection.h"
#include "ui/deviceconnectionparams.h"

static const CHAR kDbgSource[] = "printerwebpage";

static const CHAR kValueNetworkAddress[] = "_QVZADC_NetworkAddress";
static const CHAR kVerbOpen[] = "open";

// The address the printer answers; FALSE when it does not.
static BOOL askAddress(HWND hwndDialog, HANDLE hPrinter, HMODULE hModelLibrary, const DeviceAccessInfo* pAccess,
                       LPSTR pszAddress, DWORD cbAddress) {
  DeviceConnectionParams params;
  if (!fillDeviceConnectionParams(&params, hwndDialog, DEVICE_MODE_WEB_PAGE, hPrinter, hModelLibrary)) return FALSE;
  DeviceConnection connection;
  if (!openDeviceConnection(&params, pAccess, &connection)) return FALSE;
  // The connection is closed before the result is examined, so a failed query closes it too. A
  // result of 0 is success.
  DWORD dwResult = connection.getValueString(kValueNetworkAddress, 0, pszAddress, cbAddress);
  connection.close();
  return dwResult == 0;
}

BOOL openPrinterWebPage(HWND hwndDialog, HANDLE hPrinter, const OemDevmode* pDevmode, HMODULE hModelLibrary) {
  if (pDevmode == NULL) return FALSE;
  DeviceAccessInfo access;
  // Zeroing comes before cbSize is set, so members that the model call does not fill in,
  // pszWebPath among them, read as zero.
  memset(&access, 0, sizeof(access));
  access.cbSize = sizeof(DeviceAccessInfo);
  callModel(OPMP_FUNCID_GETDEVICEINFO, getPrinterType(pDevmode), NULL, &access);
  CHAR szAddress[DEVICE_REPLY_ADDRESS_BYTES];
  // The order matters: szAddress has no initial value and is looked at only after askAddress has
  // reported success.
  if (!askAddress(hwndDialog, hPrinter, hModelLibrary, &access, szAddress, sizeof(szAddress)) || szAddress[0] == '\0') {
    return FALSE;
  }
  CHAR szUrl[DEVICE_URL_BYTES];
  // The address is the printer's own reply, and ShellExecuteA opens files and programs as readily
  // as web pages. The text must therefore form a URL and pass isWebPageUrl before it gets there.
  if (!buildDeviceUrl(szAddress, access.pszWebPath, szUrl, sizeof(szUrl)) || !isWebPageUrl(szUrl)) {
    DBGLOG(DBG_ERROR, "The printer's web page address is refused.");
    return FALSE;
  }
  ShellExecuteA(NULL, kVerbOpen, szUrl, NULL, NULL, SW_SHOW);
  return TRUE;
}
