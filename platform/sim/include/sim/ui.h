// The headless user interface as tests and the host drive it: the calling
// thread's posted messages, the message boxes shown and their answers, the
// scripts and records of modal dialogs, the user's keys, help and context
// menu, and the records of help, shell and cursor calls. Per machine:
// Machine::reset drops windows, queues, boxes, answers, scripts and records.
// The Windows version VerifyVersionInfoW checks is sim::setOsVersion's
// (<sim/identity.h>).
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace sim {

// Dispatches the calling thread's posted messages in the order posted, those
// posted meanwhile included, until the queue is empty (nothing else takes
// them out: no modal loop runs by itself); the number dispatched. A message
// for a window destroyed before its turn is gone with the window.
size_t pump();
// How many posted messages wait in the calling thread's queue.
size_t pendingMessages();

struct MessageBoxRecord {
  HWND owner = nullptr;
  std::u16string text;
  std::u16string caption;  // "Error" when the caller gave none
  UINT style = 0;          // MB_* as passed
  int answer = 0;          // what MessageBoxW answered
  bool answered = false;   // false: no fitting answer, the box answered 0
};

// Appends the button the user presses in the next box still to come (IDYES,
// IDCANCEL, ...). Each box takes the next answer; with none left an MB_OK box
// answers IDOK and any other box fails (0, a line on standard error), as does
// an answer that is none of the box's buttons.
void answerMessageBox(int answer);
// Every box shown since the machine was made (or cleared), in order.
std::vector<MessageBoxRecord> messageBoxes();
// Answers appended but not yet taken by a box.
size_t unusedMessageBoxAnswers();
// Forgets the boxes shown and the answers not taken.
void clearMessageBoxes();

// Modal dialogs. When DialogBoxParamW (or DialogBoxIndirectParamW) has made
// and shown its dialog, its loop dispatches the posted messages, then takes
// the first script set for the dialog's template id (else the first script
// set for any dialog) and calls it with the dialog; the script acts as a
// user would and ends the dialog (pressEnter, a click on OK, EndDialog). The
// loop then dispatches the posted messages again. A dialog still open after
// that, or one with no script, is destroyed and its DialogBoxParamW answers
// -1, with a line on standard error; nothing waits. Scripts nest: a script
// may open a sub-dialog, whose own script runs inside it.
using DialogScript = std::function<void(HWND hDlg)>;
// For the next modal dialog of that template id (0: from memory).
void scriptDialog(WORD templateId, DialogScript script);
// For the next modal dialog that has no script of its own, in the order set.
void scriptNextDialog(DialogScript script);
// Scripts set but not yet taken by a dialog.
size_t unusedDialogScripts();

struct DialogEvent {
  bool open = true;      // true: the dialog opened; false: its run ended
  WORD templateId = 0;
  HWND dialog = nullptr;
  INT_PTR result = 0;    // the end's result (-1 when the run failed)
  bool ended = false;    // the end came from EndDialog
};
// The open and end of every modal run since the machine was made (or
// cleared), in order.
std::vector<DialogEvent> dialogEvents();
// Forgets the events and the scripts not taken.
void clearDialogEvents();

// User actions on dialogs. Each acts only on a window that takes input
// (valid, visible with its ancestors, enabled with its ancestors): else it
// does nothing, writes a line on standard error and answers false. After
// acting, each dispatches the posted messages, as the message loop does
// before the user's next action.
bool takesInput(HWND hWnd);
// WM_KEYDOWN and WM_KEYUP of the key for the focus (when it is in the
// dialog; else the dialog itself), through IsDialogMessageW: Escape gives
// WM_COMMAND IDCANCEL; Enter the focused push button's id, DM_GETDEFID's
// or IDOK.
bool pressEsc(HWND hDlg);
bool pressEnter(HWND hDlg);
// The close box: WM_SYSCOMMAND SC_CLOSE, which DefWindowProcW turns into
// WM_CLOSE; DefDlgProcW posts WM_COMMAND IDCANCEL.
bool close(HWND hDlg);
// F1 on the control: WM_HELP to it with HELPINFO {HELPINFO_WINDOW, its id,
// its handle, its context-help id, the cursor's place (the control's
// centre)}; DefWindowProcW passes it to the parent.
bool help(HWND hCtl);
// A right click at the screen point (-1, -1: the menu key) over hWnd:
// WM_CONTEXTMENU (wParam the window) to hWnd or, when hWnd is disabled, to
// its nearest ancestor that takes input.
bool contextMenu(HWND hWnd, POINT screenPt);

// WinHelpW and HtmlHelpW calls, in order.
struct HelpCall {
  HWND window = nullptr;
  std::u16string file;
  UINT command = 0;
  ULONG_PTR data = 0;
  bool html = false;             // HtmlHelpW
  std::vector<DWORD> pairs;      // the {control id, help id} map of HELP_WM_HELP / HELP_CONTEXTMENU
  DWORD helpId = 0;              // what would be shown: the window's id looked up in the map, or the context id
};
std::vector<HelpCall> helpCalls();
void clearHelpCalls();

// ShellExecuteW/A calls, in order (texts as wide strings).
struct ShellCall {
  HWND window = nullptr;
  std::u16string verb, file, parameters, directory;
  int show = 0;
  bool ansi = false;  // ShellExecuteA
};
std::vector<ShellCall> shellCalls();
void clearShellCalls();

// SetCursor calls, in order, with the resource each cursor was loaded from
// (module NULL for the system's IDC_*; id 0 when not loaded by
// LoadCursorW/LoadImageW).
struct CursorSet {
  HCURSOR cursor = nullptr;
  HINSTANCE module = nullptr;
  WORD id = 0;
};
std::vector<CursorSet> cursorsSet();
void clearCursors();

// Activation contexts made and not yet released.
int liveActivationContexts();

}  // namespace sim
