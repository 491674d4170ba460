// MailAddressEdit: the address the device mails at the end of a job; one
// message for every refusal, and a blank is refused too.
#pragma once

#include "ui/uiedit.h"

#define IDS_MAIL_ADDRESS_RULE 23113

class MailAddressEdit : public UIEdit {
 public:
  MailAddressEdit(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const EditRule& rule);
  ~MailAddressEdit() override;

  BOOL validate() override;
};
