// GraphicsModeCombo: an image-quality list that only Expert mode lets the
// user change; it is always shown, whatever its item's state.
#pragma once

#include "ui/uicombobox.h"

class GraphicsModeCombo : public UIComboBox {
 public:
  GraphicsModeCombo(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId);
  ~GraphicsModeCombo() override;

  BOOL showControl() override;
  BOOL showLabel() override;

 private:
  BOOL showByMode(HWND hWnd) const;
};
