// The simulation's records of help, shell and cursor calls (sim/ui.h).
#include <sim/ui.h>

#include "user32/uirecord.h"

namespace sim {

using platform::user32::UiRecords;
using platform::user32::uiRecords;

std::vector<HelpCall> helpCalls() {
  UiRecords& records = uiRecords();
  std::lock_guard<std::mutex> lock(records.lock);
  std::vector<HelpCall> calls;
  for (const auto& c : records.help) calls.push_back({c.window, c.file, c.command, c.data, c.html, c.pairs, c.helpId});
  return calls;
}

void clearHelpCalls() {
  UiRecords& records = uiRecords();
  std::lock_guard<std::mutex> lock(records.lock);
  records.help.clear();
}

std::vector<ShellCall> shellCalls() {
  UiRecords& records = uiRecords();
  std::lock_guard<std::mutex> lock(records.lock);
  std::vector<ShellCall> calls;
  for (const auto& c : records.shell)
    calls.push_back({c.window, c.verb, c.file, c.parameters, c.directory, c.show, c.ansi});
  return calls;
}

void clearShellCalls() {
  UiRecords& records = uiRecords();
  std::lock_guard<std::mutex> lock(records.lock);
  records.shell.clear();
}

std::vector<CursorSet> cursorsSet() {
  UiRecords& records = uiRecords();
  std::lock_guard<std::mutex> lock(records.lock);
  std::vector<CursorSet> sets;
  for (const auto& c : records.cursors) sets.push_back({c.cursor, c.module, c.id});
  return sets;
}

void clearCursors() {
  UiRecords& records = uiRecords();
  std::lock_guard<std::mutex> lock(records.lock);
  records.cursors.clear();
}

int liveActivationContexts() {
  UiRecords& records = uiRecords();
  std::lock_guard<std::mutex> lock(records.lock);
  return records.liveActivationContexts;
}

}  // namespace sim
