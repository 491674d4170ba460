// The ComboBox class as a drop-down list (CBS_DROPDOWNLIST), owner-drawn or
// not: its items with their data, the selection, the two item heights (the
// selection field's and the list's, which the dialog manager measures for
// owner-drawn ones) and whether the list is dropped. Owner-drawn ones draw
// with WM_DRAWITEM to the parent. CB_SETCURSEL notifies nobody.
#include "user32/controlbase.h"
#include "user32/listitems.h"

namespace platform::user32 {

namespace {

constexpr UINT kFieldHeight = 15;
constexpr UINT kItemHeight = 13;
// The drop-down arrow at the field's right.
constexpr LONG kArrowWidth = 17;

struct ComboData {
  ListItems items;
  UINT fieldHeight = kFieldHeight;
  UINT itemHeight = kItemHeight;
  bool dropped = false;
  bool focused = false;
  WPARAM font = 0;
};

bool ownerDrawn(DWORD style) { return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
bool hasStrings(DWORD style) { return !ownerDrawn(style) || (style & CBS_HASSTRINGS); }

LRESULT addItem(HWND hWnd, ComboData& data, WPARAM index, LPARAM lParam) {
  bool strings = hasStrings(styleOf(hWnd));
  return data.items.insert(index, strings ? textOf(lParam) : std::u16string(),
                           strings ? 0 : static_cast<ULONG_PTR>(lParam));
}

LRESULT getText(const ComboData& data, WPARAM index, LPARAM lParam) {
  const ListItem* item = data.items.at(index);
  return item ? copyOut(item->text, lParam) : CB_ERR;
}

LRESULT setItemHeight(ComboData& data, WPARAM index, LPARAM lParam) {
  auto height = static_cast<UINT>(LOWORD(lParam));
  if (height == 0 || height > 255) return CB_ERR;
  if (indexOf(index) == -1)
    data.fieldHeight = height;
  else
    data.itemHeight = height;
  return 0;
}

LRESULT getItemHeight(const ComboData& data, WPARAM index) {
  if (indexOf(index) == -1) return data.fieldHeight;
  if (indexOf(index) < -1) return CB_ERR;
  return data.itemHeight;
}

// A drop-down list shows its selected entry as its text.
LRESULT selectedText(HWND hWnd, const ComboData& data, UINT message, WPARAM wParam, LPARAM lParam) {
  if ((styleOf(hWnd) & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST) return DefWindowProcW(hWnd, message, wParam, lParam);
  const ListItem* item = data.items.at(static_cast<WPARAM>(data.items.selection()));
  std::u16string text = item ? item->text : std::u16string();
  if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
  auto* buffer = reinterpret_cast<LPWSTR>(lParam);
  if (!buffer || wParam == 0) return 0;
  size_t count = std::min(text.size(), static_cast<size_t>(wParam - 1));
  std::copy_n(text.begin(), count, buffer);
  buffer[count] = 0;
  return static_cast<LRESULT>(count);
}

// Opens the list as a click on the field does, taking the focus first.
LRESULT drop(HWND hWnd, ComboData& data) {
  SetFocus(hWnd);
  if (data.dropped || !IsWindow(hWnd)) return 0;
  notifyParent(hWnd, CBN_DROPDOWN);
  data.dropped = true;
  return 0;
}

LRESULT itemMessage(HWND hWnd, ComboData& data, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CB_ADDSTRING:
      return addItem(hWnd, data, static_cast<WPARAM>(-1), lParam);
    case CB_INSERTSTRING:
      return addItem(hWnd, data, wParam, lParam);
    case CB_DELETESTRING:
      return data.items.remove(wParam);
    case CB_RESETCONTENT:
      data.items.clear();
      return CB_OKAY;
    case CB_GETCOUNT:
      return data.items.count();
    case CB_SETCURSEL:
      return data.items.select(wParam);
    case CB_GETCURSEL:
      return data.items.selection();
    case CB_GETLBTEXT:
      return getText(data, wParam, lParam);
    case CB_GETLBTEXTLEN: {
      const ListItem* item = data.items.at(wParam);
      return item ? static_cast<LRESULT>(item->text.size()) : CB_ERR;
    }
    case CB_SETITEMDATA: {
      ListItem* item = data.items.at(wParam);
      if (!item) return CB_ERR;
      item->data = static_cast<ULONG_PTR>(lParam);
      return TRUE;
    }
    case CB_GETITEMDATA: {
      const ListItem* item = data.items.at(wParam);
      return item ? static_cast<LRESULT>(item->data) : CB_ERR;
    }
    default:
      return DefWindowProcW(hWnd, message, wParam, lParam);
  }
}

LRESULT comboMessage(HWND hWnd, ComboData& data, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CB_SETITEMHEIGHT:
      return setItemHeight(data, wParam, lParam);
    case CB_GETITEMHEIGHT:
      return getItemHeight(data, wParam);
    case CB_SHOWDROPDOWN:
      data.dropped = wParam != 0;
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return data.dropped ? TRUE : FALSE;
    case WM_LBUTTONDOWN:
      return drop(hWnd, data);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return selectedText(hWnd, data, message, wParam, lParam);
    case WM_SETFOCUS:
      data.focused = true;
      notifyParent(hWnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      data.focused = false;
      notifyParent(hWnd, CBN_KILLFOCUS);
      return 0;
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
      data.font = wParam;
      return 0;
    case WM_GETFONT:
      return static_cast<LRESULT>(data.font);
    default:
      return itemMessage(hWnd, data, message, wParam, lParam);
  }
}

void drawItem(HWND hWnd, const WindowFacts& facts, DRAWITEMSTRUCT dis) {
  dis.CtlType = ODT_COMBOBOX;
  dis.CtlID = static_cast<UINT>(facts.id);
  dis.itemAction = ODA_DRAWENTIRE;
  dis.hwndItem = hWnd;
  if (facts.style & WS_DISABLED) dis.itemState |= ODS_DISABLED;
  SendMessageW(facts.parent, WM_DRAWITEM, static_cast<WPARAM>(facts.id), reinterpret_cast<LPARAM>(&dis));
}

}  // namespace

LRESULT CALLBACK comboBoxProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return dispatchControl<ComboData>(hWnd, message, wParam, lParam, comboMessage);
}

bool chooseComboItem(HWND hWnd, LRESULT index) {
  std::shared_ptr<ComboData> data = controlTable<ComboData>().find(hWnd);
  if (!data || index < 0 || index >= data->items.count()) return false;
  SendMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  SendMessageW(hWnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  notifyParent(hWnd, CBN_SELCHANGE);
  notifyParent(hWnd, CBN_SELENDOK);
  data->dropped = false;
  notifyParent(hWnd, CBN_CLOSEUP);
  return true;
}

bool drawComboItems(HWND hWnd, HDC hdc) {
  std::shared_ptr<ComboData> data = controlTable<ComboData>().find(hWnd);
  WindowFacts facts;
  if (!data || !windowFacts(hWnd, facts) || !facts.parent || !ownerDrawn(facts.style)) return false;
  LRESULT selection = data->items.selection();
  auto entryData = [&](LRESULT index) {
    const ListItem* item = data->items.at(static_cast<WPARAM>(index));
    return item ? item->data : 0;
  };
  DRAWITEMSTRUCT field = {};
  field.itemID = static_cast<UINT>(selection);
  field.itemState = ODS_COMBOBOXEDIT | (data->focused ? ODS_SELECTED | ODS_FOCUS : 0);
  field.hDC = hdc;
  LONG width = facts.rect.right - facts.rect.left;
  field.rcItem = {0, 0, std::max<LONG>(width - kArrowWidth, 0), static_cast<LONG>(data->fieldHeight)};
  field.itemData = entryData(selection);
  drawItem(hWnd, facts, field);
  auto height = static_cast<LONG>(data->itemHeight);
  for (LRESULT i = 0; i < data->items.count() && IsWindow(hWnd); ++i) {
    DRAWITEMSTRUCT item = {};
    item.itemID = static_cast<UINT>(i);
    item.itemState = i == selection ? ODS_SELECTED : 0;
    item.hDC = hdc;
    item.rcItem = {0, static_cast<LONG>(i) * height, width, static_cast<LONG>(i + 1) * height};
    item.itemData = entryData(i);
    drawItem(hWnd, facts, item);
  }
  return true;
}

}  // namespace platform::user32
