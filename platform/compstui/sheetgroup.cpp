/*
 * Runs a property sheet whose pages are supplied by the caller's own function.
 * CommonPropertySheetUIW builds a SheetGroup on the stack and calls run(), which sends the
 * function its INIT reason; during that call the function adds pages through comPropSheet, passing
 * the group's handle. The group then asks for a title, shows the pages with PropertySheetW, sends
 * DESTROY and hands back the result. Live groups are kept in a list against which handles are
 * checked, so a group must be in it before INIT is sent.
 */
#include "compstui/sheetgroup.h"

#include <algorithm>

namespace platform::compstui {

// Used as a stack: run() pushes its group just before the sheet shows and pops it afterwards, so a
// sheet opened from within another is the last entry.
std::vector<SheetGroup*>& runningGroups() {
  static std::vector<SheetGroup*> groups;
  return groups;
}

namespace {

// Holds each group from construction to destruction, whether or not its sheet is showing.
std::vector<SheetGroup*>& liveGroups() {
  static std::vector<SheetGroup*> groups;
  return groups;
}

}  // namespace

SheetGroup::SheetGroup(PFNPROPSHEETUI pfnPropSheetUI, LPARAM lParam) : m_pfn(pfnPropSheetUI), m_lParam(lParam) {
  m_info.cbSize = sizeof(m_info);
  m_info.Version = PROPSHEETUI_INFO_VERSION;
  m_info.Flags = PSUIINFO_UNICODE;
  m_info.hComPropSheet = handle();
  m_info.pfnComPropSheet = comPropSheet;
  m_info.lParamInit = lParam;
  liveGroups().push_back(this);
}

SheetGroup::~SheetGroup() {
  auto& live = liveGroups();
  // Leaving the list first means the group's handle no longer resolves while its pages are being
  // freed.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // Pages never handed to a frame are the group's to free.
  if (!m_running) {
    // Reached when INIT added pages but then refused, for instance. Once run() has set m_running
    // it stays set, so pages given to PropertySheetW are not destroyed here a second time.
    for (auto& page : m_pages) DestroyPropertySheetPage(page->hPage);
  }
}

SheetGroup* SheetGroup::fromHandle(HANDLE hComPropSheet) {
  auto& live = liveGroups();
  // Compares addresses only, so a stale or made-up handle is never followed.
  auto found = std::find(live.begin(), live.end(), reinterpret_cast<SheetGroup*>(hComPropSheet));
  return found != live.end() ? *found : nullptr;
}

int SheetGroup::indexOf(HANDLE hPage) const {
  for (size_t i = 0; i < m_pages.size(); ++i) {
    // A page's handle here is the address of its Page entry, not its HPROPSHEETPAGE. The entries
    // are held by pointer, so the address stays the same as the list grows.
    if (reinterpret_cast<HANDLE>(m_pages[i].get()) == hPage) return static_cast<int>(i);
  }
  return -1;
}

SheetGroup* SheetGroup::ownerOf(HANDLE hPage) {
  for (SheetGroup* group : liveGroups()) {
    if (group->indexOf(hPage) >= 0) return group;
  }
  return nullptr;
}

LONG SheetGroup::callFunction(WORD reason, LPARAM lParam) {
  // The same m_info goes to the function on each call, so what it stores there, such as Result,
  // lasts until run() reads it.
  m_info.Reason = reason;
  return m_pfn(&m_info, lParam);
}

HANDLE SheetGroup::addPage(HPROPSHEETPAGE hPage, TreePage* tree) {
  if (!hPage) return nullptr;
  m_pages.push_back(std::make_unique<Page>(Page{hPage, tree}));
  return reinterpret_cast<HANDLE>(m_pages.back().get());
}

HANDLE SheetGroup::addTreePage(const COMPROPSHEETUI* sheet, LONG* pcPages) {
  if (!sheet || sheet->cbSize < sizeof(COMPROPSHEETUI)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto tree = std::make_unique<TreePage>(*sheet);
  // The page entry gets a plain pointer to the tree, which stays valid when ownership moves into
  // m_trees below. If no page was made, the tree is freed on return.
  HANDLE handle = addPage(tree->handle(), tree.get());
  if (!handle) return nullptr;
  m_trees.push_back(std::move(tree));
  if (pcPages) *pcPages = 1;
  return handle;
}

LONG_PTR SheetGroup::setResult(HANDLE hPage, LRESULT result) {
  // A null page means the result is for the group as a whole; a page that isn't in this group
  // gives -1.
  if (hPage && indexOf(hPage) < 0) return -1;
  SETRESULT_INFO info{};
  info.cbSize = sizeof(info);
  info.hSetResult = hPage ? hPage : handle();
  info.Result = result;
  callFunction(PROPSHEETUI_REASON_SET_RESULT, reinterpret_cast<LPARAM>(&info));
  return 1;
}

LONG_PTR SheetGroup::function(UINT uFunction, LPARAM lParam1, LPARAM lParam2) {
  switch (uFunction) {
    case CPSFUNC_ADD_PCOMPROPSHEETUIW:
      return reinterpret_cast<LONG_PTR>(
          addTreePage(reinterpret_cast<const COMPROPSHEETUI*>(lParam1), reinterpret_cast<LONG*>(lParam2)));
    case CPSFUNC_ADD_PROPSHEETPAGEW: {
      const auto* page = reinterpret_cast<LPCPROPSHEETPAGEW>(lParam1);
      return reinterpret_cast<LONG_PTR>(page ? addPage(CreatePropertySheetPageW(page), nullptr) : nullptr);
    }
    case CPSFUNC_SET_HSTARTPAGE: {
      // The start page must already have been added, because it is stored as an index.
      const int index = indexOf(reinterpret_cast<HANDLE>(lParam1));
      if (index < 0) return 0;
      m_start = index;
      return 1;
    }
    case CPSFUNC_SET_RESULT:
      return setResult(reinterpret_cast<HANDLE>(lParam1), static_cast<LRESULT>(lParam2));
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
}

// Returns a copy, and an empty title when the function declines or leaves pTitle null.
std::u16string SheetGroup::title() {
  PROPSHEETUI_INFO_HEADER header{};
  header.cbSize = sizeof(header);
  if (callFunction(PROPSHEETUI_REASON_GET_INFO_HEADER, reinterpret_cast<LPARAM>(&header)) <= 0 || !header.pTitle) {
    return {};
  }
  return header.pTitle;
}

LONG SheetGroup::run(HWND hWndOwner, LPDWORD pResult) {
  if (callFunction(PROPSHEETUI_REASON_INIT, m_lParam) <= 0) {
    // A function that refuses INIT still gets DESTROY, so it can release what it had set up by
    // then.
    callFunction(PROPSHEETUI_REASON_DESTROY, 0);
    return ERR_CPSUI_GETLASTERROR;
  }
  std::vector<HPROPSHEETPAGE> handles;
  for (auto& page : m_pages) handles.push_back(page->hPage);
  // Stays 0 when no pages were added. No sheet is shown then, and the answer is CPSUI_CANCEL.
  INT_PTR shown = 0;
  if (!handles.empty()) {
    // Asked only for a sheet that is shown, right before it shows.
    std::u16string caption = title();
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof(header);
    header.hwndParent = hWndOwner;
    header.pszCaption = caption.c_str();
    header.nPages = static_cast<UINT>(handles.size());
    header.nStartPage = static_cast<UINT>(m_start);
    header.phpage = handles.data();
    // Set before the call because the sheet takes over the pages from here.
    m_running = true;
    runningGroups().push_back(this);
    shown = PropertySheetW(&header);
    runningGroups().pop_back();
  }
  callFunction(PROPSHEETUI_REASON_DESTROY, 0);
  // Read after DESTROY, so a result the function stores during that last call is still returned.
  if (pResult) *pResult = static_cast<DWORD>(m_info.Result);
  if (shown < 0) return ERR_CPSUI_GETLASTERROR;
  return shown > 0 ? CPSUI_OK : CPSUI_CANCEL;
}

LONG_PTR CALLBACK comPropSheet(HANDLE hComPropSheet, UINT uFunction, LPARAM lParam1, LPARAM lParam2) {
  SheetGroup* group = SheetGroup::fromHandle(hComPropSheet);
  if (!group) {
    SetLastError(ERROR_INVALID_HANDLE);
    // Setting a result reports failure as -1, the other functions as 0.
    return uFunction == CPSFUNC_SET_RESULT ? -1 : 0;
  }
  return group->function(uFunction, lParam1, lParam2);
}

}  // namespace platform::compstui

using platform::compstui::SheetGroup;

LONG WINAPI CommonPropertySheetUIW(HWND hWndOwner, PFNPROPSHEETUI pfnPropSheetUI, LPARAM lParam, LPDWORD pResult) {
  // Zeroed first, so the early error returns leave a defined result.
  if (pResult) *pResult = 0;
  if (!pfnPropSheetUI) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERR_CPSUI_GETLASTERROR;
  }
  SheetGroup group(pfnPropSheetUI, lParam);
  return group.run(hWndOwner, pResult);
}
