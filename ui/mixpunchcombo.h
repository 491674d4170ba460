// MixPunchCombo: the mixed-size dialog's punch list, showing only the options that
// mean something for mixed sizes while the dialog is open.
#pragma once

#include "ui/mixoptionfilter.h"
#include "ui/uicombobox.h"

class MixPunchCombo : public UIComboBox {
 public:
  MixPunchCombo(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId);
  // Shows again what the list hid.
  ~MixPunchCombo() override;

  BOOL update() override;

 private:
  MixOptionFilter m_filter;
};
