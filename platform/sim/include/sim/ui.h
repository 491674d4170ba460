// The headless user interface as tests and the host drive it: the calling
// thread's posted messages, the message boxes shown and their answers, and
// the scripts and records of modal dialogs. Per machine: Machine::reset
// drops windows, queues, boxes, answers, scripts and records.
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

}  // namespace sim
