// Users' actions on the standard controls (Button, Edit, ComboBox, ListBox,
// Static), each as the messages Windows produces for it, and what a control
// shows. A driver refuses (false, nothing sent) a control that is missing,
// of another class, or that a user cannot reach: it or a parent up to its
// top-level window hidden or disabled.
#pragma once

#include <windows.h>

#include <string>

namespace sim {

// A mouse click on a button: BM_CLICK (WM_LBUTTONDOWN, WM_LBUTTONUP); an auto
// check box toggles, an auto radio button checks itself and unchecks the
// rest of its WS_GROUP group, then BN_CLICKED. Group boxes take no clicks.
bool click(HWND hButton);

// Keystrokes into an edit, one WM_CHAR per character at the caret (over the
// selection): ES_NUMBER refuses non-digits, ES_READONLY everything, the limit
// sends EN_MAXTEXT; each accepted one keeps undo and sends EN_UPDATE and
// EN_CHANGE. True when the edit could be reached, whatever it refused.
bool type(HWND hEdit, std::u16string_view text);
// The text pasted over the selection: WM_PASTE, one change with undo, cut to
// the limit (EN_MAXTEXT); ES_NUMBER does not refuse it, ES_READONLY does.
bool paste(HWND hEdit, std::u16string_view text);
// All text selected (EM_SETSEL 0, -1): no notification.
bool selectAll(HWND hEdit);

// A pick in a combo box's list by the mouse: the click that drops the list
// (WM_LBUTTONDOWN, CBN_DROPDOWN), CB_SETCURSEL, CBN_SELCHANGE, CBN_SELENDOK,
// the list closed, CBN_CLOSEUP. An index outside the items is refused.
bool pickCombo(HWND hCombo, int index);
// A pick in a list box: LB_SETCURSEL, then LBN_SELCHANGE with LBS_NOTIFY.
bool pickList(HWND hList, int index);

// The mouse over a static: WM_NCHITTEST, WM_SETCURSOR (HIWORD WM_MOUSEMOVE),
// WM_MOUSEMOVE. A static without SS_NOTIFY answers HTTRANSPARENT, so the
// hit test goes on to its parent, which takes the rest.
bool hover(HWND hStatic);
// A click on a static: WM_NCHITTEST, WM_SETCURSOR (HIWORD WM_LBUTTONDOWN),
// WM_LBUTTONDOWN, WM_LBUTTONUP, to the static or, through HTTRANSPARENT, to
// its parent; an SS_NOTIFY static sends STN_CLICKED. A double click (the
// class has CS_DBLCLKS) goes on with WM_LBUTTONDBLCLK (STN_DBLCLK) and
// WM_LBUTTONUP.
bool clickStatic(HWND hStatic, bool doubleClick = false);

// An owner-drawn combo box painted into hdc: WM_DRAWITEM to its parent for
// the selection field (ODS_COMBOBOXEDIT, itemID the selection or -1) and
// then each item of the list (ODS_SELECTED on the current one), all with
// ODS_DISABLED when the combo box is disabled. A picture, not an action: it
// refuses only a missing or hidden control, or one not owner-drawn.
bool renderCombo(HWND hCombo, HDC hdc);

// What a control shows, for a listing such as drvhost's `show`.
struct ControlView {
  std::u16string className;  // "Button", "Edit", ... as registered
  int id = 0;
  bool enabled = false;    // its own WS_DISABLED
  bool visible = false;    // its own WS_VISIBLE
  bool checkable = false;  // a check box or radio button
  bool checked = false;
  bool hasSelection = false;  // a combo box or list box
  int selection = -1;
  std::u16string entry;  // the selected entry's text
  std::u16string text;   // the window text; an edit's real text, never masked
  bool masked = false;   // a password edit
};
// False for no window.
bool viewControl(HWND hWnd, ControlView& out);

}  // namespace sim
