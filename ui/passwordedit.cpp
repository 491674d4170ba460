/*
 * Ties an edit field to another text setting: the field is enabled only while that setting holds
 * text, and is emptied and disabled otherwise. showControl and showLabel both ask isUsable, so the
 * field and its label change together.
 */
#include "ui/passwordedit.h"

#include "ui/featureitem.h"
#include "ui/features.h"
#include "ui/uicntrl.h"

PasswordEdit::PasswordEdit(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const EditRule& rule,
                           LPCSTR pszDependsOn)
    : UIEdit(desc, hDlg, dwHelpId, rule), m_pszDependsOn(pszDependsOn) {}

PasswordEdit::~PasswordEdit() {}

BOOL PasswordEdit::isUsable() const {
  LPCWSTR pszUserId = m_pFeatures != NULL ? m_pFeatures->getText(m_pszDependsOn) : NULL;
  return pszUserId != NULL && pszUserId[0] != 0;
}

BOOL PasswordEdit::showControl() {
  // A control without an item, or with a hidden one, is left to the base class, so the user ID
  // cannot bring a hidden field back.
  if (m_pItem == NULL || m_pItem->itemState() == FEATURE_STATE_HIDDEN) return UIEdit::showControl();
  const BOOL bUsable = isUsable();
  if (!bUsable) {
    // No PIN stands without a user ID; emptying it is no change of the user's.
    if (m_hwndControl != NULL && GetWindowTextLengthW(m_hwndControl) > 0) {
      setTextQuietly(u"");
    }
    LPCWSTR pszPin = m_pItem->text();
    // The item holds its own copy of the PIN and is cleared separately from the window. An item
    // that is already empty is not set again.
    if (pszPin != NULL && pszPin[0] != 0) m_pItem->setText(u"");
  }
  return applyWindowState(m_hwndControl, bUsable ? FEATURE_STATE_NORMAL : FEATURE_STATE_DISABLED);
}

BOOL PasswordEdit::showLabel() {
  if (m_pItem == NULL || m_pItem->itemState() == FEATURE_STATE_HIDDEN) return UIEdit::showLabel();
  return applyWindowState(m_hwndLabel, isUsable() ? FEATURE_STATE_NORMAL : FEATURE_STATE_DISABLED);
}
