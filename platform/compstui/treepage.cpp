/*
 * Builds the tree page's dialog template in memory, makes a property-sheet page from it and ties
 * the resulting window to its TreePage. The object's address travels in the page's lParam to
 * WM_INITDIALOG, where attach() stores it in DWLP_USER; later messages find it there until
 * WM_DESTROY clears it. Activation and apply notifications go to the model, whose callbacks may
 * edit the items, and the tree is then rebuilt from them.
 */
#include "compstui/treepage.h"

#include <commctrl.h>
#include <resfmt.h>

#include <cstring>
#include <vector>

namespace platform::compstui {
namespace {

// Page sizes are in dialog units, not pixels.
constexpr short kPageWidth = 252;
constexpr short kPageHeight = 218;
constexpr int kButtonTextChars = 512;

// Low byte first, as the template format wants: 0x0080 becomes 80 00.
void putWord(std::vector<BYTE>& out, WORD w) {
  out.push_back(static_cast<BYTE>(w & 0xFF));
  out.push_back(static_cast<BYTE>(w >> 8));
}

void putText(std::vector<BYTE>& out, std::u16string_view text) {
  for (char16_t c : text) putWord(out, static_cast<WORD>(c));
  putWord(out, 0);
}

void putRecord(std::vector<BYTE>& out, const void* record, size_t size) {
  const BYTE* bytes = static_cast<const BYTE*>(record);
  out.insert(out.end(), bytes, bytes + size);
}

// An item record in an extended template must start on a DWORD boundary, so 30 bytes are padded to
// 32.
void alignDword(std::vector<BYTE>& out) {
  while (out.size() % 4) out.push_back(0);
}

void putItem(std::vector<BYTE>& out, DWORD style, short y, short cy, DWORD id, std::u16string_view className,
             WORD classOrdinal) {
  alignDword(out);
  DLGITEMTEMPLATEEX_HEAD head{};
  head.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
  head.x = 4;
  head.y = y;
  head.cx = kPageWidth - 8;
  head.cy = cy;
  head.id = id;
  putRecord(out, &head, sizeof(head));
  // A class is given either as 0xFFFF followed by an ordinal or as a zero-terminated name. The
  // ordinal wins when it isn't 0.
  if (classOrdinal) {
    putWord(out, 0xFFFF);
    putWord(out, classOrdinal);
  } else {
    putText(out, className);
  }
  putWord(out, 0);  // no title
  putWord(out, 0);  // no creation data
}

// A child page with the tree above the item button.
std::vector<BYTE> pageTemplate() {
  std::vector<BYTE> out;
  DLGTEMPLATEEX_HEAD head{};
  head.dlgVer = 1;
  head.signature = 0xFFFF;
  head.style = WS_CHILD | DS_CONTROL;
  // Must equal the number of putItem calls below, since the dialog manager reads that many
  // records.
  head.cDlgItems = 2;
  head.cx = kPageWidth;
  head.cy = kPageHeight;
  putRecord(out, &head, sizeof(head));
  putWord(out, 0);  // menu
  putWord(out, 0);  // class
  putWord(out, 0);  // title
  // The tree spans 4 to 192 and the button 198 to 212, which leaves both inside the height of 218.
  putItem(out, WS_BORDER, 4, kPageHeight - 30, kTreeControlId, WC_TREEVIEWW, 0);
  putItem(out, BS_PUSHBUTTON, kPageHeight - 20, 14, kItemButtonId, {}, 0x0080);
  return out;
}

}  // namespace

// The page record points into m_template and m_title, so both are members and are filled before
// their addresses are taken.
TreePage::TreePage(const COMPROPSHEETUI& sheet) : m_model(sheet) {
  const std::vector<BYTE> bytes = pageTemplate();
  m_template = std::make_unique<BYTE[]>(bytes.size());
  std::memcpy(m_template.get(), bytes.data(), bytes.size());
  m_title = m_model.tabName();
  PROPSHEETPAGEW page{};
  page.dwSize = sizeof(page);
  page.dwFlags = PSP_DLGINDIRECT | (m_title.empty() ? 0 : PSP_USETITLE);
  page.hInstance = sheet.hInstCaller;
  page.pResource = m_template.get();
  page.pszTitle = m_title.c_str();
  page.pfnDlgProc = dialogProc;
  page.lParam = reinterpret_cast<LPARAM>(this);
  m_hPage = CreatePropertySheetPageW(&page);
}

// A window that outlives the object must not keep its address; with 0 stored, dialogProc finds no
// page and ignores notifications.
TreePage::~TreePage() {
  if (m_model.window()) SetWindowLongPtrW(m_model.window(), DWLP_USER, 0);
}

TreePage* TreePage::ofWindow(HWND hDlg) {
  return reinterpret_cast<TreePage*>(GetWindowLongPtrW(hDlg, DWLP_USER));
}

void TreePage::attach(HWND hDlg) {
  m_model.setWindow(hDlg);
  SetWindowLongPtrW(hDlg, DWLP_USER, reinterpret_cast<LONG_PTR>(this));
  m_hTree = GetDlgItem(hDlg, kTreeControlId);
  m_hButton = GetDlgItem(hDlg, kItemButtonId);
  WCHAR text[kButtonTextChars];
  // If the caller's module lacks this string, the button keeps the empty title from the template.
  if (LoadStringW(m_model.callerInstance(), kItemButtonTextId, text, kButtonTextChars) > 0) {
    SetWindowTextW(m_hButton, text);
  }
  refreshTree();
}

// From here created() is false, and the null handles make refreshTree() and showFocusedButton()
// return early.
void TreePage::detach() {
  m_model.setWindow(nullptr);
  m_hTree = m_hButton = nullptr;
}

// The tree shows one line per shown item, under its nearest shown ancestor.
void TreePage::refreshTree() {
  if (!m_hTree) return;
  SendMessageW(m_hTree, TVM_DELETEITEM, 0, 0);
  // Level is a BYTE, so 256 slots cover every value. With levels 0, 1, 1 both later items hang
  // under parents[0].
  std::vector<HTREEITEM> parents(256, TVI_ROOT);
  for (size_t i = 0; i < m_model.count(); ++i) {
    if (!m_model.isShown(i)) continue;
    const BYTE level = m_model.item(i)->Level;
    std::u16string line = m_model.shownText(i);
    TVINSERTSTRUCTW insert{};
    insert.hParent = level > 0 ? parents[level - 1] : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = line.data();
    // The model index, which differs from the line's place in the tree once a hidden item has been
    // skipped.
    insert.item.lParam = static_cast<LPARAM>(i);
    parents[level] = reinterpret_cast<HTREEITEM>(SendMessageW(m_hTree, TVM_INSERTITEMW, 0, (LPARAM)&insert));
  }
}

void TreePage::showFocusedButton() {
  const OPTITEM* pItem = m_model.focused();
  if (!m_hButton || !pItem || !pItem->pOptType || pItem->pOptType->Type != TVOT_PUSHBUTTON) return;
  const std::u16string name = m_model.itemName(*pItem);
  SetWindowTextW(m_hButton, name.c_str());
  // The button is sized for its new text; a subclass may change the width.
  RECT rc{};
  GetClientRect(m_hButton, &rc);
  // Hands the button its current size again; SetWindowPos sends WM_WINDOWPOSCHANGING, where a
  // subclass can alter it.
  SetWindowPos(m_hButton, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER);
}

LRESULT TreePage::onNotify(const NMHDR& header) {
  switch (header.code) {
    case PSN_SETACTIVE:
      m_model.setActive();
      refreshTree();
      return 0;
    case PSN_APPLY: {
      const LONG answer = m_model.applyNow();
      refreshTree();
      // PSNRET_INVALID makes the sheet stay open, which is how the callback vetoes the apply.
      return answer == CPSUICB_ACTION_NO_APPLY_EXIT ? PSNRET_INVALID : PSNRET_NOERROR;
    }
    default:
      return 0;
  }
}

INT_PTR CALLBACK TreePage::dialogProc(HWND hDlg, UINT uMsg, WPARAM, LPARAM lParam) {
  switch (uMsg) {
    case WM_INITDIALOG: {
      const PROPSHEETPAGEW* page = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
      reinterpret_cast<TreePage*>(page->lParam)->attach(hDlg);
      return TRUE;
    }
    case WM_NOTIFY: {
      TreePage* self = ofWindow(hDlg);
      // Controls can notify before WM_INITDIALOG has stored the object, so a missing page is
      // normal here.
      if (!self || !lParam) return FALSE;
      // A dialog procedure returns the notification's result through DWLP_MSGRESULT; TRUE merely
      // says it was handled.
      SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, self->onNotify(*reinterpret_cast<const NMHDR*>(lParam)));
      return TRUE;
    }
    case WM_DESTROY:
      if (TreePage* self = ofWindow(hDlg)) self->detach();
      SetWindowLongPtrW(hDlg, DWLP_USER, 0);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace platform::compstui
