// OptionListBox: a list box of the item's visible options, filled once or
// again at every update.
#pragma once

#include "ui/uicontrol.h"

// Characters of an entry's text, with the terminator.
#define LISTBOX_TEXT_CHARS 128

class OptionListBox : public UIControl {
 public:
  OptionListBox(const ControlDesc& desc, HWND hDlg, DWORD dwHelpId, BYTE bRefill);
  ~OptionListBox() override;

  BOOL initialize() override;
  BOOL update() override;
  BOOL onCommand(DialogMessage* pMsg) override;
  // The option of the selected entry's name; a refusal shows the previous entry.
  virtual BOOL onSelect(DialogMessage* pMsg);

 protected:
  BOOL isListEmpty() const;
  // FALSE when the item has no options.
  BOOL fillList();

  BYTE m_bRefill;
};
