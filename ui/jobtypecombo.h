// JobTypeCombo: the job-type list. On a printer without the newer page, an
// accepted stored-job type opens its settings dialog through the button.
#pragma once

#include "ui/uicombobox.h"

class JobTypeCombo : public UIComboBox {
 public:
  JobTypeCombo(const ControlDesc& desc, HWND hDlg, DWORD dwButtonId);
  ~JobTypeCombo() override;

  BOOL onSelect(DialogMessage* pMsg) override;

 private:
  DWORD m_dwButtonId;
};
