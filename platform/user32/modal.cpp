// Modal dialogs, headless: the loop dispatches the posted messages and runs
// the test's script for the dialog; EndDialog marks the end. A script that
// leaves the dialog open ends the run with -1 and a diagnostic.
#include "kernel32/loader.h"
#include "machine/machine.h"
#include "user32/dialogmanager.h"
#include "user32/queue.h"

#include <cstdio>
#include <optional>

namespace platform::user32 {

namespace {

// A copy of the dialog's state taken under the lock, so that it can be used after the lock is
// released and the window is gone.
struct RunState {
  WORD templateId = 0;
  bool ended = false;
  INT_PTR result = 0;
  HWND owner = nullptr;
};

// A window that is missing or has no dialog state gives the defaults. For runModal this means that
// a dialog destroyed without a lasting result counts as not ended.
RunState runState(HWND hDlg) {
  WindowState& state = windowState();
  Lock lock(state.lock);
  RunState run;
  std::shared_ptr<Window> window = findWindow(state, hDlg, false);
  if (!window || !window->dialog) return run;
  run.templateId = window->dialog->templateId;
  run.ended = window->dialog->ended;
  run.result = window->dialog->result;
  run.owner = window->owner;
  return run;
}

void record(const ModalRun& run) {
  ModalScripts& scripts = modalScripts();
  std::lock_guard<std::recursive_mutex> lock(scripts.lock);
  scripts.runs.push_back(run);
}

// The first script for this template, else the first script for any.
std::optional<ModalScript> takeScript(WORD templateId) {
  ModalScripts& scripts = modalScripts();
  std::lock_guard<std::recursive_mutex> lock(scripts.lock);
  // Two passes over the list let a keyed script win over an earlier general one. With a general
  // script first and one for template 7 second, dialog 7 takes the second and leaves the first
  // waiting.
  for (bool keyed : {true, false}) {
    for (auto it = scripts.waiting.begin(); it != scripts.waiting.end(); ++it) {
      if (it->keyed != keyed || (keyed && it->templateId != templateId)) continue;
      // The script is moved out before its entry is erased, so it serves one run, and it is called
      // by runScript only after this lock is released.
      ModalScript script = std::move(it->script);
      scripts.waiting.erase(it);
      return script;
    }
  }
  return std::nullopt;
}

bool stillOpen(HWND hDlg) { return IsWindow(hDlg) && !runState(hDlg).ended; }

// The owner is disabled for the run; EndDialog enables it again.
void disableOwner(HWND hDlg, HWND owner) {
  // An owner that is already disabled is not noted in the dialog's info, so the end of this dialog
  // does not enable a window that something else had disabled.
  if (!owner || !IsWindowEnabled(owner)) return;
  EnableWindow(owner, FALSE);
  WindowState& state = windowState();
  Lock lock(state.lock);
  if (std::shared_ptr<DialogInfo> info = dialogInfo(state, hDlg)) info->disabledOwner = owner;
}

void enableOwner(HWND hDlg) {
  HWND owner = nullptr;
  {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<DialogInfo> info = dialogInfo(state, hDlg);
    if (!info) return;
    owner = info->disabledOwner;
    // Reading and clearing happen under one lock, so a second call, for instance from a repeated
    // EndDialog, finds no owner and enables nothing.
    info->disabledOwner = nullptr;
  }
  if (owner && IsWindow(owner)) EnableWindow(owner, TRUE);
}

// Hidden without WM_SHOWWINDOW, as the end of a dialog hides it; the focus
// goes back to the owner.
void hideEnded(HWND hDlg, HWND owner) {
  bool hadFocus = false;
  {
    WindowState& state = windowState();
    Lock lock(state.lock);
    std::shared_ptr<Window> window = findWindow(state, hDlg, false);
    if (!window) return;
    window->style &= ~WS_VISIBLE;
    HWND focus = state.queues[std::this_thread::get_id()].focus;
    // The focus counts as the dialog's when it is on the dialog itself or on a window inside it; a
    // focus elsewhere is left alone.
    hadFocus = focus && (focus == hDlg || IsChild(hDlg, focus));
  }
  // A disabled owner does not get the focus, which is why EndDialog enables the owner before it
  // calls this.
  if (hadFocus) SetFocus(owner && IsWindowEnabled(owner) ? owner : nullptr);
}

void runScript(HWND hDlg, WORD templateId) {
  // Messages posted while the dialog was created run first. If one of them ends the dialog, no
  // script is taken and the next dialog can still have it.
  pumpMessages();
  if (!stillOpen(hDlg)) return;
  std::optional<ModalScript> script = takeScript(templateId);
  if (!script) {
    std::fprintf(stderr, "DialogBoxParamW: no script is set for the modal dialog %u\n",
                 static_cast<unsigned>(templateId));
    return;
  }
  if (*script) (*script)(hDlg);
  // The script may have posted the message that leads to EndDialog, so the queue is drained before
  // the dialog is judged to be still open.
  pumpMessages();
  if (stillOpen(hDlg))
    std::fprintf(stderr, "DialogBoxParamW: the script of the modal dialog %u ended without EndDialog\n",
                 static_cast<unsigned>(templateId));
}

}  // namespace

ModalScripts& modalScripts() { return sim::Machine::current().part<ModalScripts>(); }

INT_PTR runModal(HWND hDlg) {
  // The owner and template number are read first, as the window may no longer exist once the
  // script has run.
  RunState before = runState(hDlg);
  ShowWindow(hDlg, SW_SHOWNORMAL);
  disableOwner(hDlg, before.owner);
  // The start is recorded before the script runs, so the runs of a dialog opened by the script
  // fall between this entry and the closing one.
  record({true, before.templateId, hDlg, 0, false});
  runScript(hDlg, before.templateId);
  RunState after = runState(hDlg);
  INT_PTR result = after.ended ? after.result : -1;
  // EndDialog has already done this for an ended dialog. Otherwise it must happen before
  // DestroyWindow, because the owner to enable is found through the dialog's own info.
  if (!after.ended) enableOwner(hDlg);
  if (IsWindow(hDlg)) DestroyWindow(hDlg);
  record({false, before.templateId, hDlg, result, after.ended});
  return result;
}

}  // namespace platform::user32

using namespace platform::user32;
using platform::loader::guarded;

// Marks the dialog as ended and hides it, but does not destroy it: runModal still has to read the
// result and destroys the window afterwards. A second call replaces the result of the first.
extern "C" BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
  return guarded<BOOL>(FALSE, [&]() -> BOOL {
    HWND owner = nullptr;
    bool modal = false;
    {
      WindowState& state = windowState();
      Lock lock(state.lock);
      std::shared_ptr<Window> window = findWindow(state, hDlg);
      if (!window) return FALSE;
      if (!window->dialog) window->dialog = std::make_shared<DialogInfo>();
      window->dialog->ended = true;
      window->dialog->result = nResult;
      owner = window->owner;
      modal = window->dialog->modal;
    }
    if (modal) enableOwner(hDlg);
    hideEnded(hDlg, owner);
    return TRUE;
  });
}
