// The common controls and property sheets as tests and the host drive them.
// Each user action first dispatches the messages already posted (as the
// modal loop would before the user's next input), then produces the
// messages Windows produces for that action; it answers false, doing
// nothing, when the window is not of the control's class (or the sheet is
// not open).
#pragma once

#include <commctrl.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// ---- Controls
// |steps| clicks on the up arrow (steps > 0) or the down arrow: each reads
// the buddy's number (UDS_SETBUDDYINT), sends UDN_DELTAPOS (a non-zero answer
// cancels that click), steps within the range, writes the buddy's text and
// sends WM_VSCROLL SB_THUMBPOSITION then SB_ENDSCROLL to the parent.
bool spin(HWND updown, int steps);
// The thumb dragged to pos (clamped to the range): WM_HSCROLL (WM_VSCROLL
// with TBS_VERT) TB_THUMBTRACK, TB_THUMBPOSITION, then TB_ENDTRACK.
bool dragTrack(HWND trackbar, int pos);
// A key pressed and released on the trackbar (WM_KEYDOWN, WM_KEYUP): arrows
// a line, VK_PRIOR/VK_NEXT a page, VK_HOME/VK_END the ends; the move's TB_*
// code, then TB_ENDTRACK.
bool keyStep(HWND trackbar, UINT vk);
// The user sets the time's hour and minute: WM_NOTIFY DTN_DATETIMECHANGE
// with NMDATETIMECHANGE {GDT_VALID, the time}. False for a bad hour or minute.
bool setTime(HWND dateTimePicker, int hour, int minute);
// What the picker shows (its format over its time; empty without a time).
// A picker's time starts as the machine's local time (sim::Machine::setClock);
// DTS_TIMEFORMAT's default format is "H:mm:ss", the date styles' "yyyy/MM/dd".
std::u16string dateTimeText(HWND dateTimePicker);

struct TreeItemInfo {
  HTREEITEM item = nullptr;
  HTREEITEM parent = nullptr;  // NULL for a top-level item
  int depth = 0;               // 0 for a top-level item
  std::u16string text;
  LPARAM lParam = 0;
  UINT state = 0;
  bool caret = false;
};
// Every item in display order (parents before their children).
std::vector<TreeItemInfo> treeItems(HWND tree);
struct TreeKeyInfo {
  UINT message;  // WM_KEYDOWN or WM_KEYUP, sent or posted to the tree
  WPARAM key;
};
std::vector<TreeKeyInfo> treeKeys(HWND tree);

// ---- Property sheets
// Runs script(sheet frame) when the next PropertySheetW opens (scripts are
// taken in the order added), after the start page is active. A sheet still
// open when its script returns, or opened with no script waiting, is
// cancelled (PSN_RESET as for Cancel), PropertySheetW answers -1 and the
// diagnostic is kept in sheetFailures() and written to standard error.
void onPropertySheet(std::function<void(HWND sheet)> script);
size_t pendingSheetScripts();
std::vector<std::string> sheetFailures();
// The innermost sheet open now, or NULL.
HWND openSheet();
// The most recent sheet opened (open or ended), or NULL.
HWND lastSheet();

struct SheetPageInfo {
  std::u16string title;  // the tab's text
  WORD templateId = 0;   // 0 for a named or in-memory template
  bool created = false;  // its dialog exists (or existed)
  HWND window = nullptr; // NULL before creation and after the sheet ended
  bool changed = false;  // PSM_CHANGED since the last apply or PSM_UNCHANGED
};
struct SheetMessageInfo {
  UINT message;  // PSM_* or WM_COMMAND that reached the frame
  WPARAM wParam;
  LPARAM lParam;
};
struct SheetInfo {
  HWND frame = nullptr;
  bool open = false;
  std::u16string caption;
  std::vector<SheetPageInfo> pages;  // tab order
  int current = -1;                  // the active page's index
  bool changedSent = false;          // some page sent PSM_CHANGED
  bool applyEnabled = false;         // the Apply button: a page changed since the last apply
  bool helpEnabled = false;          // the Help button: the active page has PSP_HASHELP
  bool cancelEnabled = false;        // the Cancel button: no PSM_CANCELTOCLOSE came
  bool applied = false;              // an OK or Apply went through
  bool cancelled = false;
  std::vector<SheetMessageInfo> messages;
};
// A sheet open or ended, by its frame; false when there was none.
bool sheetInfo(HWND sheet, SheetInfo& out);

// The user's clicks on the frame; a disabled button (Apply with no page
// changed or PSH_NOAPPLYNOW, Help on a page without PSP_HASHELP, Cancel
// after PSM_CANCELTOCLOSE) does nothing: false. selectPage: PSN_KILLACTIVE to the active
// page (non-zero keeps it: false), then the page is created at its first
// activation and gets PSN_SETACTIVE. pressOk: PSN_KILLACTIVE, PSN_APPLY to
// every created page in tab order (lParam TRUE), then the sheet ends;
// PSNRET_INVALID makes that page active and keeps the sheet, as
// PSNRET_INVALID_NOCHANGEPAGE does on the active page (false). pressApply:
// the same with lParam FALSE, the sheet staying. pressCancel:
// PSN_QUERYCANCEL to the active page (non-zero keeps the sheet), PSN_RESET
// to every created page, then the sheet ends. pressHelp: PSN_HELP to the
// active page.
bool selectPage(HWND sheet, int index);
bool selectPage(HWND sheet, std::u16string_view title);
bool pressOk(HWND sheet);
bool pressApply(HWND sheet);
bool pressCancel(HWND sheet);
bool pressHelp(HWND sheet);

}  // namespace sim
