// The simulation's side of modal dialogs (sim/ui.h): scripts and records.
#include <sim/ui.h>

#include "user32/dialogmanager.h"

namespace sim {

using platform::user32::ModalScripts;
using platform::user32::modalScripts;

namespace {

void add(bool keyed, WORD templateId, DialogScript script) {
  ModalScripts& scripts = modalScripts();
  std::lock_guard<std::recursive_mutex> lock(scripts.lock);
  scripts.waiting.push_back({keyed, templateId, std::move(script)});
}

}  // namespace

void scriptDialog(WORD templateId, DialogScript script) { add(true, templateId, std::move(script)); }

void scriptNextDialog(DialogScript script) { add(false, 0, std::move(script)); }

size_t unusedDialogScripts() {
  ModalScripts& scripts = modalScripts();
  std::lock_guard<std::recursive_mutex> lock(scripts.lock);
  return scripts.waiting.size();
}

std::vector<DialogEvent> dialogEvents() {
  ModalScripts& scripts = modalScripts();
  std::lock_guard<std::recursive_mutex> lock(scripts.lock);
  std::vector<DialogEvent> events;
  for (const auto& run : scripts.runs) events.push_back({run.open, run.templateId, run.dialog, run.result, run.ended});
  return events;
}

void clearDialogEvents() {
  ModalScripts& scripts = modalScripts();
  std::lock_guard<std::recursive_mutex> lock(scripts.lock);
  scripts.waiting.clear();
  scripts.runs.clear();
}

}  // namespace sim
