// The Edit class, single line: the text with its selection, the character
// limit, one undo snapshot, the modify flag, read-only and password styles.
// Every change sends EN_UPDATE then EN_CHANGE to the parent, the text already
// changed; WM_SETTEXT does so always, and empties the undo snapshot.
#include "user32/controlbase.h"

#include <algorithm>

namespace platform::user32 {

namespace {

constexpr size_t kDefaultLimit = 30000;
// EM_LIMITTEXT 0 on a single-line edit.
constexpr size_t kLargestLimit = 0x7FFFFFFE;
// The mask of a password edit until EM_SETPASSWORDCHAR gives another.
constexpr WCHAR kDefaultMask = u'\u25CF';

struct EditData {
  std::u16string text;
  size_t anchor = 0;  // the selection runs from anchor to caret
  size_t caret = 0;
  size_t limit = kDefaultLimit;
  bool canUndo = false;
  std::u16string undoText;
  size_t undoAnchor = 0;
  size_t undoCaret = 0;
  bool modified = false;
  WCHAR mask = 0;
  WPARAM font = 0;

  size_t selStart() const { return std::min(anchor, caret); }
  size_t selEnd() const { return std::max(anchor, caret); }
  void forget() {
    wipe(text);
    wipe(undoText);
  }
};

void changed(HWND hWnd) {
  notifyParent(hWnd, EN_UPDATE);
  notifyParent(hWnd, EN_CHANGE);
}

void keepUndo(EditData& data) {
  if (data.canUndo) return;
  data.undoText = data.text;
  data.undoAnchor = data.anchor;
  data.undoCaret = data.caret;
  data.canUndo = true;
}

// Replaces the selection with insert, cut to the limit (EN_MAXTEXT when
// cut); false when nothing changed.
bool replaceSelection(HWND hWnd, EditData& data, std::u16string insert, bool undoable) {
  size_t start = data.selStart(), end = data.selEnd();
  size_t kept = data.text.size() - (end - start);
  size_t room = data.limit > kept ? data.limit - kept : 0;
  if (insert.size() > room) {
    insert.resize(room);
    notifyParent(hWnd, EN_MAXTEXT);
  }
  if (insert.empty() && start == end) return false;
  if (undoable)
    keepUndo(data);
  else
    data.canUndo = false;
  data.text.replace(start, end - start, insert);
  data.anchor = data.caret = start + insert.size();
  data.modified = true;
  return true;
}

bool typeable(DWORD style, WCHAR ch) {
  if (style & ES_READONLY) return false;
  if ((style & ES_NUMBER) && (ch < u'0' || ch > u'9')) return false;
  return ch >= 0x20;
}

LRESULT onChar(HWND hWnd, EditData& data, WCHAR ch) {
  DWORD style = styleOf(hWnd);
  if (ch == VK_BACK && !(style & ES_READONLY)) {
    if (data.anchor == data.caret && data.caret > 0) data.anchor = data.caret - 1;
    if (replaceSelection(hWnd, data, {}, true)) changed(hWnd);
    return 0;
  }
  if (!typeable(style, ch)) return 0;
  if (data.text.size() - (data.selEnd() - data.selStart()) >= data.limit) {
    notifyParent(hWnd, EN_MAXTEXT);
    return 0;
  }
  if (replaceSelection(hWnd, data, std::u16string(1, ch), true)) changed(hWnd);
  return 0;
}

LRESULT onSetText(HWND hWnd, EditData& data, LPARAM lParam) {
  wipe(data.text);
  data.text = textOf(lParam);
  data.anchor = data.caret = 0;
  data.canUndo = false;
  wipe(data.undoText);
  data.modified = false;
  changed(hWnd);
  return TRUE;
}

LRESULT onUndo(HWND hWnd, EditData& data) {
  if (!data.canUndo) return FALSE;
  std::swap(data.text, data.undoText);
  std::swap(data.anchor, data.undoAnchor);
  std::swap(data.caret, data.undoCaret);
  data.modified = true;
  changed(hWnd);
  return TRUE;
}

// EM_SETSEL: start -1 drops the selection, an end below 0 or past the text is
// the text's end.
LRESULT onSetSel(EditData& data, WPARAM wParam, LPARAM lParam) {
  auto start = static_cast<INT_PTR>(indexOf(wParam));
  auto end = static_cast<INT_PTR>(indexOf(static_cast<ULONG_PTR>(lParam)));
  auto length = static_cast<INT_PTR>(data.text.size());
  if (start < 0) {
    data.anchor = data.caret;
    return 0;
  }
  if (end < 0 || end > length) end = length;
  data.anchor = static_cast<size_t>(std::min(start, length));
  data.caret = static_cast<size_t>(end);
  return 0;
}

LRESULT onGetSel(const EditData& data, WPARAM wParam, LPARAM lParam) {
  if (auto* start = reinterpret_cast<DWORD*>(wParam)) *start = static_cast<DWORD>(data.selStart());
  if (auto* end = reinterpret_cast<DWORD*>(lParam)) *end = static_cast<DWORD>(data.selEnd());
  if (data.selEnd() > 0xFFFF) return -1;
  return MAKELONG(data.selStart(), data.selEnd());
}

LRESULT onSetPasswordChar(HWND hWnd, EditData& data, WPARAM wParam) {
  data.mask = static_cast<WCHAR>(wParam);
  DWORD style = styleOf(hWnd);
  DWORD wanted = data.mask ? (style | ES_PASSWORD) : (style & ~static_cast<DWORD>(ES_PASSWORD));
  if (wanted != style) SetWindowLongW(hWnd, GWL_STYLE, static_cast<LONG>(wanted));
  return 0;
}

LRESULT onSetReadOnly(HWND hWnd, WPARAM wParam) {
  DWORD style = styleOf(hWnd);
  DWORD wanted = wParam ? (style | ES_READONLY) : (style & ~static_cast<DWORD>(ES_READONLY));
  if (wanted != style) SetWindowLongW(hWnd, GWL_STYLE, static_cast<LONG>(wanted));
  return TRUE;
}

LRESULT onGetText(const EditData& data, WPARAM capacity, LPARAM lParam) {
  auto* buffer = reinterpret_cast<LPWSTR>(lParam);
  if (!buffer || capacity == 0) return 0;
  size_t count = std::min(data.text.size(), static_cast<size_t>(capacity - 1));
  std::copy_n(data.text.begin(), count, buffer);
  buffer[count] = 0;
  return static_cast<LRESULT>(count);
}

LRESULT onCreate(HWND hWnd, EditData& data, LPARAM lParam) {
  auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
  if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName) && cs->lpszName[0] != 0xFFFF) data.text = cs->lpszName;
  if (styleOf(hWnd) & ES_PASSWORD) data.mask = kDefaultMask;
  return TRUE;
}

LRESULT editTextMessage(HWND hWnd, EditData& data, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      return onSetText(hWnd, data, lParam);
    case WM_GETTEXT:
      return onGetText(data, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(data.text.size());
    case WM_CHAR:
      return onChar(hWnd, data, static_cast<WCHAR>(wParam));
    case EM_REPLACESEL:
      if (replaceSelection(hWnd, data, textOf(lParam), wParam != 0)) changed(hWnd);
      return 0;
    case WM_PASTE:
      if (styleOf(hWnd) & ES_READONLY) return 0;
      if (replaceSelection(hWnd, data, pasteBuffer().text, true)) changed(hWnd);
      return 0;
    case EM_UNDO:
      return onUndo(hWnd, data);
    case EM_CANUNDO:
      return data.canUndo ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
      data.canUndo = false;
      wipe(data.undoText);
      return 0;
    default:
      return DefWindowProcW(hWnd, message, wParam, lParam);
  }
}

LRESULT editMessage(HWND hWnd, EditData& data, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:  // the text stays here only, so that it can be wiped
      return onCreate(hWnd, data, lParam);
    case EM_SETSEL:
      return onSetSel(data, wParam, lParam);
    case EM_GETSEL:
      return onGetSel(data, wParam, lParam);
    case EM_LIMITTEXT:
      data.limit = wParam ? static_cast<size_t>(wParam) : kLargestLimit;
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(data.limit);
    case EM_GETMODIFY:
      return data.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      data.modified = wParam != 0;
      return 0;
    case EM_SETPASSWORDCHAR:
      return onSetPasswordChar(hWnd, data, wParam);
    case EM_GETPASSWORDCHAR:
      return data.mask;
    case EM_SETREADONLY:
      return onSetReadOnly(hWnd, wParam);
    case WM_SETFOCUS:
      notifyParent(hWnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      notifyParent(hWnd, EN_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_SETFONT:
      data.font = wParam;
      return 0;
    case WM_GETFONT:
      return static_cast<LRESULT>(data.font);
    default:
      return editTextMessage(hWnd, data, message, wParam, lParam);
  }
}

}  // namespace

LRESULT CALLBACK editProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return dispatchControl<EditData>(hWnd, message, wParam, lParam, editMessage,
                                [](EditData& data) { data.forget(); });
}

}  // namespace platform::user32
