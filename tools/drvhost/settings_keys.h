// Document settings by keyword, as drvhost's defaults and print --set take
// them: "$" private keywords in the plug-in's part (private_settings.h), "#"
// public DEVMODE fields, "%" driver features and printer-description features
// (under the printer's own prefix or "QV") in the core's part. Installable
// options and "%CtrlDAfter" live in printer data instead (installed_options.h).
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/coreui/devmode.h"
#include "host/coreui/printerui.h"
#include "host/coreui/ppdmodel.h"
#include "host/coreui/settings.h"
#include "commands.h"

namespace drvhost {

struct Setting {
  std::string key;
  std::string value;
};

// How refusals name a setting ("KEY=VALUE" in quotes) and list what is expected ("a, b").
std::string quoted(const Setting& setting);
std::string joined(const std::vector<std::string>& names);
std::vector<std::string> optionNames(const host::coreui::FeatureInfo& feature);

// "KEY=VALUE" with a non-empty key; nullopt otherwise.
std::optional<Setting> parseSetting(std::string_view text);
// Every text parsed; nullopt with the one-line reason at the first bad one.
std::optional<std::vector<Setting>> parseSettings(const std::vector<std::string>& texts, std::string& error);

// The start of a command that shows or changes a printer's settings
// (`COMMAND PRINTER [KEY=VALUE ...]`): the changes parsed, the machine opened
// with the driver's files, and the printer opened through its core driver,
// with administrative access only when something is to change.
struct SettingsSession {
  std::vector<Setting> changes;
  std::unique_ptr<host::coreui::PrinterUI> ui;
  bool changing() const { return !changes.empty(); }
};
// nullopt with the one-line reason; call.args[0] is the printer.
std::optional<SettingsSession> openSettingsSession(const Invocation& call, std::string& error);

// The printer's default DEVMODE: the stored one taken in as the core driver
// does, else a freshly built one.
std::optional<std::vector<BYTE>> printerDevmode(host::coreui::PrinterUI& ui, std::string& error);

// Edits one DEVMODE buffer; the core and plug-in parts must be present.
class DevmodeEditor {
 public:
  // printer: for the keyword prefix.
  DevmodeEditor(std::vector<BYTE>& devmode, const host::coreui::PpdModel& model, HANDLE printer);

  // Why the DEVMODE cannot be edited; empty when it can.
  const std::string& problem() const { return m_problem; }
  // Every change is checked before any is made; false with the one-line reason.
  bool apply(const std::vector<Setting>& changes, std::string& error);
  // The current value of every key, "#" first, then "$", then the features.
  std::vector<Setting> list() const;

 private:
  bool applyOne(const Setting& change, std::string& error);
  bool applyFeature(const Setting& change, std::string& error);

  std::vector<BYTE>& m_devmode;
  const host::coreui::PpdModel& m_model;
  HANDLE m_printer;
  host::coreui::FeatureSettings m_settings;
  host::coreui::DevmodeParts m_parts;
  std::string m_problem;
};

}  // namespace drvhost
