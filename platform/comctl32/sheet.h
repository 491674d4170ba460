// The property-sheet frame: its pages in tab order, the active one, the
// changed marks and how the sheet ended. The frame window's DWLP_USER holds it.
#pragma once

#include "comctl32/sheetpage.h"

#include <functional>
#include <string>
#include <vector>

namespace platform::comctl32 {

struct SheetMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

struct Sheet {
  HWND frame = nullptr;
  HWND owner = nullptr;
  std::vector<SheetPage*> pages;  // tab order
  int current = -1;
  bool changedSent = false;  // PSM_CHANGED arrived at least once
  bool applied = false;      // an OK or Apply went through
  bool closed = false;
  bool cancelled = false;
  bool failed = false;  // left open by its script
  bool cancelToClose = false;  // PSM_CANCELTOCLOSE: the Cancel button is disabled
  bool noApplyNow = false;     // PSH_NOAPPLYNOW: no Apply button
  INT_PTR restart = 0;  // ID_PSREBOOTSYSTEM / ID_PSRESTARTWINDOWS asked by a page
  std::vector<SheetMessage> received;  // PSM_* and WM_COMMAND sent or posted to the frame

  std::u16string caption;

  INT_PTR result() const;
  bool applyEnabled() const;  // the Apply button: a page changed since the last apply
  bool helpEnabled() const;   // the Help button: the active page has PSP_HASHELP
};

// What the drivers report of a sheet, open or ended.
struct PageSnapshot {
  std::u16string title;
  WORD templateId = 0;
  bool created = false;
  HWND window = nullptr;
  bool changed = false;
};
struct SheetSnapshot {
  HWND frame = nullptr;
  bool open = false;
  std::u16string caption;
  std::vector<PageSnapshot> pages;
  int current = -1;
  bool changedSent = false;
  bool applyEnabled = false;
  bool helpEnabled = false;
  bool cancelEnabled = false;
  bool applied = false;
  bool cancelled = false;
  std::vector<SheetMessage> received;
};
SheetSnapshot snapshotOf(Sheet& sheet);
// Snapshots of the sheets that ended, oldest first.
std::vector<SheetSnapshot>& endedSheets();
// The frame of the most recent sheet opened.
HWND& lastSheetFrame();

Sheet* sheetOf(HWND frame);
// The open sheets, innermost last.
std::vector<Sheet*>& openSheets();

// What the frame does for its buttons and for a tab clicked; each answers
// whether it went through. The user's clicks (`byUser`) reach no disabled button.
bool selectPage(Sheet& sheet, int index, bool askCurrent);
bool pressOk(Sheet& sheet);
bool pressApply(Sheet& sheet, bool byUser = false);
bool pressCancel(Sheet& sheet, bool byUser = false);
bool pressHelp(Sheet& sheet, bool byUser = false);

using SheetScript = std::function<void(HWND sheet)>;
// Scripts run in turn by the sheets that open, each once.
std::vector<SheetScript>& sheetScripts();
// Diagnostics of sheets left open by their script (or opened without one).
std::vector<std::string>& sheetFailures();

}  // namespace platform::comctl32
