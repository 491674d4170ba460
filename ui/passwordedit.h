// PasswordEdit: the PIN of secure print
#pragma once

#include "ui/uiedit.h"

class PasswordEdit : public UIEdit {
 public:
  // pszDependsOn: the  usable only with a user ID. The window is masked and takes digits only.:user ID it depends on.
  PasswordEdit(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const EditRule& rule, LPCSTR pszDependsOn);
  ~PasswordEdit() override;

  BOOL showControl() override;
  BOOL showLabel() override;

 private:
  BOOL isUsable() const;

  LPCSTR m_pszDependsOn;
};
