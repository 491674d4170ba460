// The simulation's side of the headless user interface (sim/ui.h).
#include <sim/ui.h>

#include "user32/messagebox.h"
#include "user32/queue.h"

namespace sim {

using platform::user32::messageBoxScript;
using platform::user32::MessageBoxScript;

size_t pump() { return platform::user32::pumpMessages(); }

size_t pendingMessages() { return platform::user32::pendingMessages(); }

void answerMessageBox(int answer) {
  MessageBoxScript& script = messageBoxScript();
  std::lock_guard<std::mutex> lock(script.lock);
  script.answers.push_back(answer);
}

std::vector<MessageBoxRecord> messageBoxes() {
  MessageBoxScript& script = messageBoxScript();
  std::lock_guard<std::mutex> lock(script.lock);
  std::vector<MessageBoxRecord> records;
  for (const auto& box : script.shown)
    records.push_back({box.owner, box.text, box.caption, box.style, box.answer, box.answered});
  return records;
}

size_t unusedMessageBoxAnswers() {
  MessageBoxScript& script = messageBoxScript();
  std::lock_guard<std::mutex> lock(script.lock);
  return script.answers.size();
}

void clearMessageBoxes() {
  MessageBoxScript& script = messageBoxScript();
  std::lock_guard<std::mutex> lock(script.lock);
  script.answers.clear();
  script.shown.clear();
}

}  // namespace sim
