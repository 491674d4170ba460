// LeadingEdgeBitmap: the bypass tray's feed direction.
#pragma once

#include "ui/uiclickbitmap.h"

// A clickable picture that follows the model's leading edge option; handling the click stays with
// UIClickBitmap.
class LeadingEdgeBitmap : public UIClickBitmap {
 public:
  LeadingEdgeBitmap(const ControlDesc& desc, HWND hDlg, DWORD dwCommandId);
  ~LeadingEdgeBitmap() override;

  DWORD pictureId(DWORD dwControlId, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
};
