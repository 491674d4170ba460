// UIComboBox: a drop-down list of the item's visible options, owner-drawn so
// that options in conflict carry the shared conflict icon.
#pragma once

#include "ui/uicontrol.h"

// Characters of an entry's text the list shows, with the terminator.
#define COMBO_TEXT_CHARS 128
// The model library's conflict icon.
#define IDI_CONFLICT 10006

class UIComboBox : public UIControl {
 public:
  UIComboBox(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, BYTE bRefill);
  ~UIComboBox() override;

  BOOL initialize() override;
  BOOL update() override;
  BOOL onDrawItem(LPDRAWITEMSTRUCT pDis) override;
  BOOL onCommand(DialogMessage* pMsg) override;
  BOOL onControlCommand(DialogMessage* pMsg) override;
  virtual BOOL onSelect(DialogMessage* pMsg);

  // The icon every combo box of the process shares; NULL when none is loaded.
  static HICON conflictIcon();

 protected:
  void fillList();
  BOOL isListEmpty() const;
  void drawConflictIcon(LPDRAWITEMSTRUCT pDis, LPCWSTR pszText) const;

  BYTE m_bRefill;
};
