// The standard tree page's items as the common UI keeps them: the caller's
// OPTITEM array (the caller owns it; the page writes Sel and flags as a user
// changes them), what each item shows, and the callbacks a change causes.
#pragma once

#include <compstui.h>
#include <windows.h>

#include <string>
#include <vector>

namespace platform::compstui {

// What a user action on the tree came to.
struct TreeActionResult {
  bool done = false;      // the action was taken
  LONG answer = 0;        // the callback's answer (CPSUICB_ACTION_*), 0 without a call
  bool called = false;    // a callback ran
  std::string refusal;    // why the action was not taken
};

class TreeModel {
 public:
  // Copies what the page needs of the record; the item array stays the caller's.
  explicit TreeModel(const COMPROPSHEETUI& sheet);

  HWND window() const { return m_hDlg; }
  void setWindow(HWND hDlg) { m_hDlg = hDlg; }
  const std::u16string& tabName() const { return m_tabName; }
  HINSTANCE callerInstance() const { return m_hInstCaller; }
  WORD count() const { return m_cItems; }
  POPTITEM item(size_t index) const { return index < m_cItems ? &m_pItems[index] : nullptr; }
  LONG lastAnswer() const { return m_lastAnswer; }
  size_t rereads() const { return m_rereads; }

  // An item's name, an option's text and the line the tree shows for an item.
  std::u16string itemName(const OPTITEM& item) const;
  std::u16string optionText(const OPTITEM& item, size_t option) const;
  std::u16string shownText(size_t index) const;
  // Hidden items are not shown; an item under a hidden one neither.
  bool isShown(size_t index) const;

  // The user's actions; each refuses what a user could not do.
  TreeActionResult select(size_t index, LONG sel);
  TreeActionResult push(size_t index);
  TreeActionResult toggleCheckBox(size_t index);
  TreeActionResult extPush(size_t index);
  TreeActionResult focus(size_t index);
  TreeActionResult about();

  // The page's own moments: activation (selections saved first), apply, and
  // the revert hook (the saved selections back, then the callback).
  LONG setActive();
  LONG applyNow();
  TreeActionResult revert();
  // The item whose focus the page last moved to; nullptr at first.
  POPTITEM focused() const { return m_pFocused; }

 private:
  LONG call(WORD reason, POPTITEM pCur, LONG oldSel, _CPSUICALLBACK pfn = nullptr);
  void rereadChanged();
  std::u16string text(LPCWSTR psz) const;
  TreeActionResult refused(std::string why) const;
  bool enabled(const OPTITEM& item) const;

  HWND m_hDlg = nullptr;
  HINSTANCE m_hInstCaller;
  ULONG_PTR m_userData;
  WORD m_flags;
  _CPSUICALLBACK m_pfnCallBack;
  POPTITEM m_pItems;
  WORD m_cItems;
  std::u16string m_tabName;
  std::vector<LONG> m_savedSel;
  POPTITEM m_pFocused = nullptr;
  LONG m_lastAnswer = 0;
  size_t m_rereads = 0;
};

}  // namespace platform::compstui
