// The ListBox class with a single selection: its items with their data, the
// selection, prefix and exact search, and tab stops. LB_SETCURSEL notifies
// nobody; a user's pick sends LBN_SELCHANGE only with LBS_NOTIFY.
#include "user32/controlbase.h"
#include "user32/listitems.h"

namespace platform::user32 {

namespace {

struct ListData {
  ListItems items;
  std::vector<int> tabStops;  // dialog units; empty: the default stops
  bool focused = false;
  WPARAM font = 0;
};

bool hasStrings(DWORD style) {
  return !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & LBS_HASSTRINGS);
}

LRESULT addItem(HWND hWnd, ListData& data, WPARAM index, LPARAM lParam) {
  bool strings = hasStrings(styleOf(hWnd));
  return data.items.insert(index, strings ? textOf(lParam) : std::u16string(),
                           strings ? 0 : static_cast<ULONG_PTR>(lParam));
}

LRESULT setTabStops(HWND hWnd, ListData& data, WPARAM count, LPARAM lParam) {
  if (!(styleOf(hWnd) & LBS_USETABSTOPS)) return FALSE;
  auto* stops = reinterpret_cast<const int*>(lParam);
  if (count > 0 && !stops) return FALSE;
  data.tabStops.assign(stops, stops + count);
  return TRUE;
}

LRESULT itemMessage(HWND hWnd, ListData& data, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LB_ADDSTRING:
      return addItem(hWnd, data, static_cast<WPARAM>(-1), lParam);
    case LB_INSERTSTRING:
      return addItem(hWnd, data, wParam, lParam);
    case LB_DELETESTRING:
      return data.items.remove(wParam);
    case LB_RESETCONTENT:
      data.items.clear();
      return 0;
    case LB_GETCOUNT:
      return data.items.count();
    case LB_SETCURSEL:
      return data.items.select(wParam);
    case LB_GETCURSEL:
      return data.items.selection();
    case LB_GETTEXT: {
      const ListItem* item = data.items.at(wParam);
      return item ? copyOut(item->text, lParam) : LB_ERR;
    }
    case LB_GETTEXTLEN: {
      const ListItem* item = data.items.at(wParam);
      return item ? static_cast<LRESULT>(item->text.size()) : LB_ERR;
    }
    case LB_SETITEMDATA: {
      ListItem* item = data.items.at(wParam);
      if (!item) return LB_ERR;
      item->data = static_cast<ULONG_PTR>(lParam);
      return TRUE;
    }
    case LB_GETITEMDATA: {
      const ListItem* item = data.items.at(wParam);
      return item ? static_cast<LRESULT>(item->data) : LB_ERR;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return data.items.find(wParam, textOf(lParam), message == LB_FINDSTRINGEXACT);
    default:
      return DefWindowProcW(hWnd, message, wParam, lParam);
  }
}

LRESULT listMessage(HWND hWnd, ListData& data, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD style = styleOf(hWnd);
  switch (message) {
    case LB_SETTABSTOPS:
      return setTabStops(hWnd, data, wParam, lParam);
    case WM_SETFOCUS:
      data.focused = true;
      if (style & LBS_NOTIFY) notifyParent(hWnd, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      data.focused = false;
      if (style & LBS_NOTIFY) notifyParent(hWnd, LBN_KILLFOCUS);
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

}  // namespace

LRESULT CALLBACK listBoxProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return dispatchControl<ListData>(hWnd, message, wParam, lParam, listMessage);
}

bool chooseListItem(HWND hWnd, LRESULT index) {
  std::shared_ptr<ListData> data = controlTable<ListData>().find(hWnd);
  if (!data || index < 0 || index >= data->items.count()) return false;
  SetFocus(hWnd);
  if (!IsWindow(hWnd)) return true;
  SendMessageW(hWnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  if (styleOf(hWnd) & LBS_NOTIFY) notifyParent(hWnd, LBN_SELCHANGE);
  return true;
}

}  // namespace platform::user32
