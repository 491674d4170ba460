// The standard tree page's window: a page of the property-sheet frame built
// from an in-memory template, holding the tree ("SysTreeView32") and the
// item button ("Button"), whose property-sheet notifications reach the model.
#pragma once

#include <prsht.h>
#include <windows.h>

#include <memory>

#include "compstui/treemodel.h"

namespace platform::compstui {

inline constexpr int kTreeControlId = 1;
inline constexpr int kItemButtonId = 2;
// The caller's string that the item button shows until an item names it.
inline constexpr UINT kItemButtonTextId = 21407;

class TreePage {
 public:
  explicit TreePage(const COMPROPSHEETUI& sheet);
  ~TreePage();
  TreePage(const TreePage&) = delete;
  TreePage& operator=(const TreePage&) = delete;

  TreeModel& model() { return m_model; }
  // The page handle made for the frame; nullptr when it could not be made.
  HPROPSHEETPAGE handle() const { return m_hPage; }
  HWND tree() const { return m_hTree; }
  HWND button() const { return m_hButton; }
  bool created() const { return m_model.window() != nullptr; }
  // After a focus move: a push-button item names the item button.
  void showFocusedButton();
  // The tree's lines again from the items.
  void refreshTree();

  static TreePage* ofWindow(HWND hDlg);

 private:
  static INT_PTR CALLBACK dialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
  void attach(HWND hDlg);
  void detach();
  LRESULT onNotify(const NMHDR& header);

  TreeModel m_model;
  std::unique_ptr<BYTE[]> m_template;
  std::u16string m_title;
  HPROPSHEETPAGE m_hPage = nullptr;
  HWND m_hTree = nullptr;
  HWND m_hButton = nullptr;
};

}  // namespace platform::compstui
