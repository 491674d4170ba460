/*
 * Keeps an edit window and its item's text in step under one rule. initialize takes the rule's
 * limits into members, which the later checks use. Typing arrives as EN_UPDATE and is either
 * undone or stored in the item with a page refresh; validate later checks the stored text and
 * reports through a handler chosen by the check code.
 */
#include "ui/uiedit.h"

#include "common/coremain.h"
#include "ui/dialogmessage.h"
#include "ui/featureitem.h"
#include "ui/uicntrl.h"

// Typed texts may be secrets: nothing of them stays on the stack.
static void wipeText(WCHAR* psz, DWORD cch) {
  // Writes through a volatile pointer are not dropped by the compiler, though the buffer is not
  // read again.
  volatile WCHAR* p = psz;
  for (DWORD dw = 0; dw < cch; ++dw) p[dw] = 0;
}

UIEdit::UIEdit(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const EditRule& rule)
    : UIControl(desc, hDlg, dwHelpId),
      m_pRule(rule.pRule),
      m_dwFlags(0),
      m_wMinimum(0),
      m_wMaximum(0),
      m_bStrict(rule.bStrict),
      m_bProgrammatic(0) {}

UIEdit::~UIEdit() {}

void UIEdit::setTextQuietly(LPCWSTR pszText) {
  // WM_SETTEXT echoes EN_UPDATE at once; the flag tells it from typing.
  m_bProgrammatic = 1;
  SetWindowTextW(m_hwndControl, pszText);
  m_bProgrammatic = 0;
}

BOOL UIEdit::initialize() {
  WORD wPrinterType = 0;
  if (m_pOwner != NULL && !queryPrinterType(m_pOwner->hPrinter, &wPrinterType)) wPrinterType = 0;
  if (m_pRule != NULL) {
    // Has to come before the copies below, or the members would keep the limits from before the
    // model's rules.
    applyModelTextRules(wPrinterType, m_pRule);
    m_dwFlags = m_pRule->dwFlags;
    m_wMinimum = m_pRule->wMinimum;
    m_wMaximum = m_pRule->wMaximum;
  }
  // Without a rule the maximum is 0, which an edit control takes as its own largest limit.
  SendMessageW(m_hwndControl, EM_LIMITTEXT, m_wMaximum, 0);
  LPCWSTR pszText = m_pItem->text();
  if (pszText != NULL) setTextQuietly(pszText);
  return update();
}

BOOL UIEdit::update() {
  LPCWSTR pszText = m_pItem->text();
  WCHAR szShown[EDIT_TEXT_CHARS] = {};
  GetWindowTextW(m_hwndControl, szShown, EDIT_TEXT_CHARS);
  // Writing only a differing text keeps the caret in place when the window already shows the
  // item's text.
  if (pszText != NULL && lstrcmpW(pszText, szShown) != 0) setTextQuietly(pszText);
  wipeText(szShown, EDIT_TEXT_CHARS);
  showControl();
  showLabel();
  return TRUE;
}

BOOL UIEdit::onCommand(DialogMessage* pMsg) {
  if (HIWORD(pMsg->wParam()) != EN_UPDATE) return FALSE;
  return onEditUpdate(pMsg);
}

// A text that is too short is let through, since typing has to pass through short lengths: with a
// minimum of 4, "ab" is stored and validate reports it later.
BOOL UIEdit::isRefused(InputCheckCode code) const {
  if (code == INPUT_TOO_LONG) return TRUE;
  return m_bStrict && (code == INPUT_BAD_CHARACTER || code == INPUT_EMPTY_REQUIRED);
}

BOOL UIEdit::onEditUpdate(DialogMessage* pMsg) {
  WCHAR szText[EDIT_TEXT_CHARS] = {};
  GetWindowTextW(m_hwndControl, szText, EDIT_TEXT_CHARS);
  InputCheckCode code = INPUT_VALID;
  if (validateInputString(szText, m_dwFlags, m_wMinimum, m_wMaximum, &code, NULL, 0)) code = INPUT_VALID;
  // The echo of the undo runs this method again, nested, and there the earlier text is stored if
  // it passes.
  if (isRefused(code)) {
    // EM_UNDO echoes EN_UPDATE with the text before the keystroke.
    SendMessageW(m_hwndControl, EM_UNDO, 0, 0);
  } else if (!m_bProgrammatic) {
    m_pItem->setText(szText);
    notifyPageChanged(pMsg);
  }
  // Leaves the next undo only one change to take back; a second EM_UNDO would otherwise restore
  // the refused text.
  SendMessageW(m_hwndControl, EM_EMPTYUNDOBUFFER, 0, 0);
  wipeText(szText, EDIT_TEXT_CHARS);
  return TRUE;
}

// Checks the item's text, not the window's, with NULL taken as empty. The answer is FALSE whatever
// the handlers return.
BOOL UIEdit::validate() {
  LPCWSTR pszText = m_pItem->text();
  InputCheckCode code = INPUT_VALID;
  if (validateInputString(pszText != NULL ? pszText : u"", m_dwFlags, m_wMinimum, m_wMaximum, &code, NULL, 0)) {
    return TRUE;
  }
  switch (code) {
    case INPUT_BAD_CHARACTER: onBadCharacter(); break;
    case INPUT_TOO_SHORT: onTooShort(); break;
    case INPUT_TOO_LONG: onTooLong(); break;
    case INPUT_EMPTY_REQUIRED: onEmpty(); break;
    default: break;  // the text did not convert: refused without a message
  }
  return FALSE;
}

BOOL UIEdit::showRuleMessage(DWORD dwMessageId) {
  // Built from the members, because m_pRule may be NULL.
  TextRule rule = {};
  rule.wId = (WORD)m_desc.dwControlId;
  rule.dwFlags = m_dwFlags;
  rule.wMinimum = m_wMinimum;
  rule.wMaximum = m_wMaximum;
  return showEditRuleMessage(m_hDlg, getModelLibrary(), &rule, m_pItem->caption(), dwMessageId);
}

// This and the next three are separate virtual methods so that a subclass can change the message
// for one kind of failure.
BOOL UIEdit::onBadCharacter() { return showRuleMessage(IDS_EDIT_RULE_MESSAGE); }

BOOL UIEdit::onTooShort() { return showRuleMessage(IDS_EDIT_RULE_MESSAGE); }

BOOL UIEdit::onTooLong() { return showRuleMessage(IDS_EDIT_RULE_MESSAGE); }

BOOL UIEdit::onEmpty() { return showRuleMessage(IDS_EDIT_RULE_MESSAGE); }
