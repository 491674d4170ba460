// The headless user interface as tests and the host drive it: the calling
// thread's posted messages, and the message boxes shown and their answers.
// Per machine: Machine::reset drops windows, queues, boxes and answers.
#pragma once

#include <windows.h>

#include <cstddef>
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

}  // namespace sim
