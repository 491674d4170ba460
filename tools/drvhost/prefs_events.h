// What the user saw happen while drvhost prefs drives a sheet: message boxes,
// modal dialogs opened and ended, help and shell calls, one line each, in the
// order they are taken from the platform's records.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <map>
#include <string>

namespace drvhost {

class PrefsEvents {
 public:
  explicit PrefsEvents(std::FILE* out) : m_out(out) {}

  // Prints the records made since the last flush; answers false when a box
  // that asked a question had no answer waiting.
  bool flush();

  // Texts shown in boxes, quoted with `\"`, `\\` and `\n`-style escapes.
  static std::string quote(const std::u16string& text);

 private:
  int textId(const std::u16string& text);

  std::FILE* m_out;
  size_t m_boxes = 0;
  size_t m_dialogs = 0;
  size_t m_help = 0;
  size_t m_shell = 0;
  bool m_stringsRead = false;
  std::map<std::u16string, int> m_strings;  // the model's strings by text, lowest id first
};

}  // namespace drvhost
