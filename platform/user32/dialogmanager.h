// The dialog manager's inner calls: dialogs built from read templates, the
// modal loop (which the property-sheet frame may run too), and the scripts
// and records of modal runs.
#pragma once

#include "user32/dlgtemplate.h"
#include "user32/windowstate.h"

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace platform::user32 {

struct DialogRequest {
  HINSTANCE instance = nullptr;
  HWND parent = nullptr;
  DLGPROC proc = nullptr;
  LPARAM param = 0;
  WORD templateId = 0;  // 0 for a template from memory
  bool modal = false;
};

// The dialog and its items made, WM_INITDIALOG sent; NULL with the last error set.
HWND createDialog(const dialog::DialogTemplateInfo& info, const DialogRequest& request);
// Shows the dialog, disables its owner, runs its script and answers its
// result, the dialog destroyed; -1 (a line on standard error) when the
// script leaves it open.
INT_PTR runModal(HWND hDlg);
// The dialog manager's record of a window, or null; lock held.
std::shared_ptr<DialogInfo> dialogInfo(WindowState& state, HWND hDlg);
// The first enabled, visible WS_TABSTOP child of the dialog, or NULL.
HWND firstTabItem(HWND hDlg);
// Pixels of dialog units, rounded as MulDiv rounds.
LONG dluToPixelsX(LONG units);
LONG dluToPixelsY(LONG units);

using ModalScript = std::function<void(HWND)>;

struct ModalRun {
  bool open = true;  // false: the end of a run
  WORD templateId = 0;
  HWND dialog = nullptr;
  INT_PTR result = 0;
  bool ended = false;  // EndDialog ended it
};

struct ModalScripts {
  std::recursive_mutex lock;
  struct Entry {
    bool keyed = false;
    WORD templateId = 0;
    ModalScript script;
  };
  std::deque<Entry> waiting;
  std::vector<ModalRun> runs;
};

// The current machine's scripts and records.
ModalScripts& modalScripts();

}  // namespace platform::user32
