// What drvhost prefs prints after ok and apply: the document settings that
// changed, as defaults prints them (KEY=VALUE), and the printer data values
// written, as data prints them.
#pragma once

#include <windows.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/coreui/printerui.h"

namespace drvhost {

class PrefsChanges {
 public:
  // The printer's settings and printer data as they stand; with a devmode,
  // its settings in place of the stored default's. nullopt with the reason.
  static std::optional<PrefsChanges> take(host::coreui::PrinterUI& ui, const std::vector<BYTE>* devmode,
                                          std::string& error);
  // The settings of later that differ from these, then its values that are
  // new or differ.
  void print(const PrefsChanges& later, std::FILE* out) const;

 private:
  std::vector<std::pair<std::string, std::string>> m_settings;  // in defaults' order
  std::map<std::string, std::string> m_data;                    // value name: its type and value
  std::vector<std::string> m_dataOrder;
};

}  // namespace drvhost
