// One run of CommonPropertySheetUIW: the function that adds its pages, the
// pages in the order added (tree pages and the callers' own), the start page
// and the result that CPSFUNC_SET_RESULT passes up.
#pragma once

#include <compstui.h>
#include <prsht.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "compstui/treepage.h"

namespace platform::compstui {

class SheetGroup {
 public:
  SheetGroup(PFNPROPSHEETUI pfnPropSheetUI, LPARAM lParam);
  ~SheetGroup();
  SheetGroup(const SheetGroup&) = delete;
  SheetGroup& operator=(const SheetGroup&) = delete;

  HANDLE handle() { return reinterpret_cast<HANDLE>(this); }
  static SheetGroup* fromHandle(HANDLE hComPropSheet);
  // The group a page handle belongs to, or nullptr.
  static SheetGroup* ownerOf(HANDLE hPage);

  LONG run(HWND hWndOwner, LPDWORD pResult);
  LONG_PTR function(UINT uFunction, LPARAM lParam1, LPARAM lParam2);

  const std::vector<std::unique_ptr<TreePage>>& treePages() const { return m_trees; }

 private:
  struct Page {
    HPROPSHEETPAGE hPage;
    TreePage* tree;  // nullptr for a caller's own page
  };

  LONG callFunction(WORD reason, LPARAM lParam);
  HANDLE addPage(HPROPSHEETPAGE hPage, TreePage* tree);
  HANDLE addTreePage(const COMPROPSHEETUI* sheet, LONG* pcPages);
  LONG_PTR setResult(HANDLE hPage, LRESULT result);
  int indexOf(HANDLE hPage) const;
  std::u16string title();

  PFNPROPSHEETUI m_pfn;
  LPARAM m_lParam;
  PROPSHEETUI_INFO m_info{};
  std::vector<std::unique_ptr<Page>> m_pages;
  std::vector<std::unique_ptr<TreePage>> m_trees;
  int m_start = 0;
  bool m_running = false;
};

// Every group whose sheet runs now, the innermost last.
std::vector<SheetGroup*>& runningGroups();

LONG_PTR CALLBACK comPropSheet(HANDLE hComPropSheet, UINT uFunction, LPARAM lParam1, LPARAM lParam2);

}  // namespace platform::compstui
