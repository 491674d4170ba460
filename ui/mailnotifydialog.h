// MailNotifyDialog: the address the device mails when a job ends, opened from
// the Advanced tree's mail notice.
#pragma once

#include "ui/subdialog.h"

#define MAIL_NOTIFY_HELP 11140

class MailNotifyDialog : public SubDialog {
 public:
  MailNotifyDialog(POEMUIPSPARAM pOwner, DWORD dwHelpContextId);
  ~MailNotifyDialog() override;

  BOOL createControls() override;
};
