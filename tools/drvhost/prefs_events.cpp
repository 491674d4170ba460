/*
 * Prints what happened since the last call by comparing the sim layer's records with a saved
 * position for each kind. A flush takes a fresh copy of each record list and prints from that
 * position on, so it counts on the lists only growing. Boxes come first, then help, shell and
 * dialogs, which means that the order between kinds within one flush is not the order in time.
 */
#include "prefs_events.h"

#include <sim/text.h>
#include <sim/ui.h>

namespace drvhost {
namespace {

constexpr char16_t kModelLibrary[] = u"kalpdrvj.fpl";
constexpr UINT kLastStringId = 0xffff;

std::string hex(unsigned long long value) {
  // Large enough for "0x", the 16 digits of a 64-bit value and the terminator.
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", value);
  return text;
}

}  // namespace

std::string PrefsEvents::quote(const std::u16string& text) {
  std::string out = "\"";
  // Working on UTF-8 bytes is sound here, since the bytes of a multi-byte character are 0x80 or
  // higher and cannot equal one of the escaped characters.
  for (char c : sim::toUtf8(text)) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

// The model library's string of that text; -1 when none is (a text put
// together from several strings, or one from elsewhere).
int PrefsEvents::textId(const std::u16string& text) {
  if (!m_stringsRead) {
    // Set before the library is looked up, so the table is built at most once, even when the
    // library is not loaded and the table stays empty.
    m_stringsRead = true;
    HMODULE model = GetModuleHandleW(kModelLibrary);
    const WCHAR* found = nullptr;
    for (UINT id = 1; model && id < kLastStringId; ++id) {
      // With a buffer size of 0 LoadStringW stores a pointer to the resource itself. That text has
      // no terminator, so the returned length must bound the copy.
      const int length = LoadStringW(model, id, reinterpret_cast<LPWSTR>(&found), 0);
      // emplace leaves an existing key alone, which is why the lowest id wins for a repeated text.
      if (length > 0) m_strings.emplace(std::u16string(found, static_cast<size_t>(length)), static_cast<int>(id));
    }
  }
  auto at = m_strings.find(text);
  return at == m_strings.end() ? -1 : at->second;
}

bool PrefsEvents::flush() {
  bool answered = true;
  const auto boxes = sim::messageBoxes();
  for (; m_boxes < boxes.size(); ++m_boxes) {
    const sim::MessageBoxRecord& box = boxes[m_boxes];
    const int id = textId(box.text);
    std::fprintf(m_out, "messagebox %s %s %s\n", id < 0 ? "-" : std::to_string(id).c_str(), hex(box.style).c_str(),
                 quote(box.text).c_str());
    // The loop goes on after an unanswered box, so the boxes behind it are still printed and
    // counted.
    if (!box.answered) answered = false;
  }
  const auto help = sim::helpCalls();
  for (; m_help < help.size(); ++m_help) {
    const sim::HelpCall& call = help[m_help];
    const unsigned long long data = call.pairs.empty() ? call.data : call.helpId;
    std::fprintf(m_out, "help %s %s %llu\n", sim::toUtf8(call.file).c_str(), hex(call.command).c_str(), data);
  }
  const auto shell = sim::shellCalls();
  for (; m_shell < shell.size(); ++m_shell) {
    const sim::ShellCall& call = shell[m_shell];
    std::fprintf(m_out, "shell %s %s\n", call.verb.empty() ? "open" : sim::toUtf8(call.verb).c_str(),
                 quote(call.file).c_str());
  }
  const auto dialogs = sim::dialogEvents();
  for (; m_dialogs < dialogs.size(); ++m_dialogs) {
    const sim::DialogEvent& event = dialogs[m_dialogs];
    if (event.open) {
      std::fprintf(m_out, "dialog open %u\n", static_cast<unsigned>(event.templateId));
    } else {
      std::fprintf(m_out, "dialog end %u %lld\n", static_cast<unsigned>(event.templateId),
                   static_cast<long long>(event.result));
    }
  }
  return answered;
}

}  // namespace drvhost
