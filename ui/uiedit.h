// UIEdit: a text edit checked against a TextRule while typing and at validation.
#pragma once

#include "common/textrule.h"
#include "ui/uicontrol.h"

struct EditRule {
  TextRule* pRule;  // inside a table ended by a row with id 0; the model may replace rows
  BYTE bStrict;     // bad characters and empty required texts are refused while typing
};

// Characters of the edit's text that a check reads.
#define EDIT_TEXT_CHARS 1024
// The edits' rule message.
#define IDS_EDIT_RULE_MESSAGE 23035

class UIEdit : public UIControl {
 public:
  UIEdit(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, const EditRule& rule);
  ~UIEdit() override;

  BOOL initialize() override;
  BOOL update() override;
  BOOL onCommand(DialogMessage* pMsg) override;
  BOOL validate() override;
  virtual BOOL onEditUpdate(DialogMessage* pMsg);
  virtual BOOL onBadCharacter();
  virtual BOOL onTooShort();
  virtual BOOL onTooLong();
  virtual BOOL onEmpty();

 protected:
  // The text into the edit without a change notice.
  void setTextQuietly(LPCWSTR pszText);
  BOOL isRefused(InputCheckCode code) const;
  // The rule message with this id, with the item's name and the rule's lengths.
  BOOL showRuleMessage(DWORD dwMessageId);

  TextRule* m_pRule;
  DWORD m_dwFlags;
  WORD m_wMinimum;
  WORD m_wMaximum;
  BYTE m_bStrict;
  BYTE m_bProgrammatic;
};
