// UserIdEdit: the user ID of secure and sample print. Required unless the
// printer takes stored jobs without one.
#pragma once

#include "ui/uiedit.h"

class UserIdEdit : public UIEdit {
 public:
  UserIdEdit(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const EditRule& rule);
  ~UserIdEdit() override;

  BOOL initialize() override;
  // An empty user ID where one is required: the stored print cannot be set.
  BOOL onEmpty() override;
};
