// MixStapleCombo: the mixed-size dialog's staple list, showing only the options that
// mean something for mixed sizes while the dialog is open.
#pragma once

#include "ui/mixoptionfilter.h"
#include "ui/uicombobox.h"

class MixStapleCombo : public UIComboBox {
 public:
  MixStapleCombo(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId);
  // Shows again what the list hid.
  ~MixStapleCombo() override;

  BOOL update() override;

 private:
  MixOptionFilter m_filter;
};
