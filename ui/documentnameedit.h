// DocumentNameEdit: the name a stored job is kept under, usable unless the name is chosen automatically.
#pragma once

#include "ui/uiedit.h"

class DocumentNameEdit : public UIEdit {
 public:
  // pszDependsOn: the keyword that chooses how the name is made.
  DocumentNameEdit(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const EditRule& rule, LPCSTR pszDependsOn);
  ~DocumentNameEdit() override;

  BOOL showControl() override;
  BOOL showLabel() override;

 private:
  BOOL isUsable() const;

  LPCSTR m_pszDependsOn;
};
