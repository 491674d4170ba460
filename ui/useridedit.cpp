/*
 * Relaxes the base edit's rule by printer capability.
 */
#include "ui/useridedit.h"

#include "ui/features.h"

namespace {
// The printer holds stored jobs without a user ID.
const DWORD kCapNoUserIdNeeded = 0x200000;
const UINT kMsgUserIdRequired = 23119;
}  // namespace

UserIdEdit::UserIdEdit(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const EditRule& rule)
    : UIEdit(desc, hDlg, dwHelpId, rule) {}

UserIdEdit::~UserIdEdit() {}

BOOL UserIdEdit::initialize() {
  const BOOL bResult = UIEdit::initialize();
  // Runs after the base initialize and clears just the one flag; without features the user ID
  // stays required.
  if (m_pFeatures != NULL && m_pFeatures->hasCapability(kCapNoUserIdNeeded)) m_dwFlags &= ~(DWORD)TR_REQUIRED;
  return bResult;
}

BOOL UserIdEdit::onEmpty() { return showRuleMessage(kMsgUserIdRequired); }
