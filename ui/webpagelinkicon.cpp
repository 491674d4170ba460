/*
 * Turns a click on a picture into opening a web page, whose address comes from the model library's
 * string table.
 */
#include "ui/webpagelinkicon.h"

#include "common/coremain.h"
#include "ui/paperoutputids.h"

static const WCHAR kOpenVerb[] = u"open";

WebPageLinkIcon::WebPageLinkIcon(const ControlDesc& desc, HWND hDlg)
    : UIClickBitmap(desc, hDlg, LINK_ICON_PICTURE, 0) {}

WebPageLinkIcon::~WebPageLinkIcon() {}

BOOL WebPageLinkIcon::disable() { return TRUE; }

LRESULT WebPageLinkIcon::onClick() {
  SetCursor(LoadCursorW(NULL, IDC_WAIT));
  WCHAR szUrl[HOME_PAGE_URL_CHARS];
  HMODULE hModel = getModelLibrary();
  // Without a library or an address nothing is opened, and the click still returns 0.
  if (hModel == NULL || LoadStringW(hModel, IDS_HOME_PAGE_URL, szUrl, HOME_PAGE_URL_CHARS) <= 0) return 0;
  ShellExecuteW(NULL, kOpenVerb, szUrl, NULL, NULL, SW_SHOW);
  return 0;
}
