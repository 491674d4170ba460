// WebPageLinkIcon: the link to the maker's home page.
#pragma once

#include "ui/uiclickbitmap.h"

class WebPageLinkIcon : public UIClickBitmap {
 public:
  WebPageLinkIcon(const ControlDesc& desc, HWND hDlg);
  ~WebPageLinkIcon() override;

  // The link stays usable on a sheet that may not change settings.
  BOOL disable() override;
  // The wait cursor, then the home page opened by the shell; 0.
  LRESULT onClick() override;
};
