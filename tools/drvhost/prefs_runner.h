// Runs a drvhost prefs script on an open sheet: each action on the top-most
// open dialog (a modal dialog an action opens takes the next lines until it
// ends), the events printed as they come, and the first refused line kept
// with its reason, after which the sheet is cancelled.
#pragma once

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "host/coreui/printerui.h"
#include "prefs_changes.h"
#include "prefs_events.h"
#include "prefs_pictures.h"
#include "prefs_script.h"

namespace drvhost {

class PrefsRunner {
 public:
  PrefsRunner(const std::vector<ScriptAction>& actions, host::coreui::PrinterUI& ui, PrefsChanges& baseline,
              PrefsPictures& pictures, std::FILE* out)
      : m_actions(actions), m_ui(ui), m_baseline(baseline), m_pictures(pictures), m_out(out), m_events(out) {}

  // The sheet's script: the actions, then Cancel when the sheet is still open.
  void run(HWND frame);
  // Without a script: every page, the start page's controls, then Cancel.
  void list(HWND frame);
  // "line N "TEXT": reason" of the refused line; empty when none was.
  const std::string& refusal() const { return m_refusal; }
  // The events not yet printed.
  void flush() { m_events.flush(); }

 private:
  void runOn(HWND top);
  void dialogOpened(HWND dialog);
  void armDialogScript();
  bool open(HWND top) const;
  HWND activePage() const;
  bool act(const ScriptAction& action, HWND top, std::string& reason);
  bool actOnSheet(const ScriptAction& action, std::string& reason);
  bool actOnDialog(const ScriptAction& action, HWND dialog, std::string& reason);
  bool selectPage(const ScriptAction& action, std::string& reason);
  bool printApplied(std::string& reason);
  void refuse(const ScriptAction& action, const std::string& reason);

  const std::vector<ScriptAction>& m_actions;
  host::coreui::PrinterUI& m_ui;
  PrefsChanges& m_baseline;
  PrefsPictures& m_pictures;
  std::FILE* m_out;
  PrefsEvents m_events;
  HWND m_frame = nullptr;
  size_t m_next = 0;
  const ScriptAction* m_current = nullptr;
  std::string m_refusal;
};

}  // namespace drvhost
