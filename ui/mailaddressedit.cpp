/*
 * Checks the mail address typed into an edit field against the field's own rule and for blanks,
 * with a single message for either failure.
 */
#include "ui/mailaddressedit.h"

#include "ui/featureitem.h"
#include "ui/uicntrl.h"

MailAddressEdit::MailAddressEdit(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const EditRule& rule)
    : UIEdit(desc, hDlg, dwHelpId, rule) {}

MailAddressEdit::~MailAddressEdit() {}

static BOOL hasBlank(LPCWSTR pszText) {
  for (; *pszText != 0; ++pszText) {
    // 0x3000 is the ideographic space, which East Asian input methods produce.
    if (*pszText == u' ' || *pszText == 0x3000) return TRUE;
  }
  return FALSE;
}

BOOL MailAddressEdit::validate() {
  LPCWSTR pszText = m_pItem != NULL ? m_pItem->text() : NULL;
  // A missing item or text is checked as an empty string.
  if (pszText == NULL) pszText = u"";
  InputCheckCode code = INPUT_VALID;
  if (validateInputString(pszText, m_dwFlags, m_wMinimum, m_wMaximum, &code, NULL, 0) && !hasBlank(pszText)) {
    return TRUE;
  }
  showMessage(m_hDlg, MAKEINTRESOURCEW(IDS_MAIL_ADDRESS_RULE), MB_ICONEXCLAMATION);
  return FALSE;
}
