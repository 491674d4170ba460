/*
 * Turns the script's text into a list of checked actions, or into one error. The text is cut into
 * lines, the first word of a line selects the kind, and the kind decides how the rest is parsed.
 * The helpers work on string views that they shorten from the front, so what is left after one
 * argument is the input for the next. The views point into the caller's text; what an action keeps
 * is copied into its own strings.
 */
#include "prefs_script.h"

#include <array>
#include <charconv>

namespace drvhost {
namespace {

struct Verb {
  std::string_view name;
  ActionKind kind;
};

// The size is written out, so a new verb needs a larger number here. A size too large would leave
// entries with an empty name.
constexpr std::array<Verb, 19> kVerbs{{
    {"page", ActionKind::Page},         {"click", ActionKind::Click},    {"picture", ActionKind::Picture},
    {"pick", ActionKind::Pick},         {"list", ActionKind::List},      {"type", ActionKind::Type},
    {"paste", ActionKind::Paste},       {"select-all", ActionKind::SelectAll}, {"spin", ActionKind::Spin},
    {"track", ActionKind::Track},       {"time", ActionKind::Time},      {"tree", ActionKind::Tree},
    {"help", ActionKind::Help},         {"key", ActionKind::Key},        {"answer", ActionKind::Answer},
    {"show", ActionKind::Show},         {"ok", ActionKind::Ok},          {"apply", ActionKind::Apply},
    {"cancel", ActionKind::Cancel},
}};

struct Button {
  std::string_view name;
  int value;
};
// The values are those of the Win32 button ids and are passed on as the answer to a message box.
constexpr std::array<Button, 4> kButtons{{{"IDOK", 1}, {"IDCANCEL", 2}, {"IDYES", 6}, {"IDNO", 7}}};

bool blank(char c) { return c == ' ' || c == '\t'; }

// A carriage return is dropped at the end only, which lets scripts with CRLF line ends be read, as
// the lines are cut at the line feed.
std::string_view trim(std::string_view text) {
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && (blank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The first word and what follows it, trimmed.
std::string_view split(std::string_view& text) {
  // Shortens the caller's view: "pick 1001 Draft mode" gives "pick" and leaves "1001 Draft mode".
  // With nothing left, the word is empty.
  text = trim(text);
  size_t end = 0;
  while (end < text.size() && !blank(text[end])) ++end;
  std::string_view word = text.substr(0, end);
  text = trim(text.substr(end));
  return word;
}

// A text argument: the rest of the line, its surrounding quotes taken off.
std::string textOf(std::string_view rest) {
  // Only one outer pair is removed, and quotes inside stay as they are. Quoting keeps blanks at
  // the ends, and it allows an empty text: "" is not empty when the caller checks for a missing
  // argument, but becomes so here.
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
  return std::string(rest);
}

// The whole text must be a decimal number within the bounds; from_chars accepts neither leading
// blanks nor a plus sign. A number outside the bounds has already been stored in out when the
// answer is false.
bool number(std::string_view text, int& out, int low, int high) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out >= low && out <= high;
}

bool controlId(std::string_view& rest, int& id, std::string& error) {
  std::string_view word = split(rest);
  if (!number(word, id, 0, 65535)) {
    error = word.empty() ? "a control id is needed" : "\"" + std::string(word) + "\" is no control id";
    return false;
  }
  return true;
}

bool timeOf(std::string_view text, int& hour, int& minute) {
  const size_t colon = text.find(':');
  // The colon and exactly two characters must end the text: "9:05" passes, "9:5" and ":30" do not.
  if (colon == std::string_view::npos || colon == 0 || text.size() - colon != 3) return false;
  return number(text.substr(0, colon), hour, 0, 23) && number(text.substr(colon + 1), minute, 0, 59);
}

bool signedSteps(std::string_view text, int& steps) {
  if (text.size() < 2 || (text[0] != '+' && text[0] != '-')) return false;
  // The digits are read without their sign and must lie from 1 to 10000, so "+0" and "+-5" are
  // refused. "-3" is read as 3 and then negated.
  if (!number(text.substr(1), steps, 1, 10000)) return false;
  if (text[0] == '-') steps = -steps;
  return true;
}

}  // namespace

bool ScriptReader::readArguments(ScriptAction& action, std::string_view rest, std::string& error) const {
  switch (action.kind) {
    case ActionKind::Page:
      if (rest.empty()) return error = "a page title or template id is needed", false;
      // 0 is the template id the list shows for a tree page of the common UI.
      action.byNumber = number(rest, action.number, 0, 65535);
      // Kept for a number as well, since the runner falls back to the title when no template id
      // matches.
      action.text = textOf(rest);
      return true;
    case ActionKind::Click:
    case ActionKind::Picture:
    case ActionKind::SelectAll:
    case ActionKind::Help:
      if (!controlId(rest, action.id, error)) return false;
      return rest.empty() || (error = "nothing may follow the control id", false);
    case ActionKind::Pick:
    case ActionKind::List:
    case ActionKind::Type:
    case ActionKind::Paste:
      if (!controlId(rest, action.id, error)) return false;
      // Tested before the quotes come off, so a quoted empty text is accepted.
      if (rest.empty()) return error = "a text is needed after the control id", false;
      action.text = textOf(rest);
      return true;
    case ActionKind::Spin:
      if (!controlId(rest, action.id, error)) return false;
      return signedSteps(rest, action.number) || (error = "the steps are +N or -N", false);
    case ActionKind::Track:
      if (!controlId(rest, action.id, error)) return false;
      return number(rest, action.number, -1000000, 1000000) || (error = "the position is a number", false);
    case ActionKind::Time:
      if (!controlId(rest, action.id, error)) return false;
      return timeOf(rest, action.hour, action.minute) || (error = "the time is HH:MM (00:00 to 23:59)", false);
    case ActionKind::Tree:
      // The keyword is one word, while the option is the rest of the line and may contain blanks.
      action.keyword = std::string(split(rest));
      if (action.keyword.empty() || rest.empty()) return error = "tree takes an item's keyword and an option", false;
      action.text = textOf(rest);
      return true;
    case ActionKind::Key:
      if (rest != "esc" && rest != "enter") return error = "the key is esc or enter", false;
      action.text = std::string(rest);
      return true;
    case ActionKind::Answer:
      for (const Button& b : kButtons) {
        if (rest == b.name) return action.number = b.value, true;
      }
      return error = "the answer is IDYES, IDNO, IDOK or IDCANCEL", false;
    case ActionKind::Show:
      // The id stays at -1, which stands for the whole dialog.
      if (rest.empty()) return true;
      if (!controlId(rest, action.id, error)) return false;
      return rest.empty() || (error = "nothing may follow the control id", false);
    case ActionKind::Ok:
    case ActionKind::Apply:
    case ActionKind::Cancel:
      return rest.empty() || (error = "takes no arguments", false);
  }
  return false;
}

std::string ScriptReader::shown(std::string_view line) {
  std::string_view rest = trim(line);
  const std::string_view verb = split(rest);
  // Only these two verbs carry text to be hidden; other lines are returned trimmed but otherwise
  // as written.
  if (verb != "type" && verb != "paste") return std::string(trim(line));
  const std::string_view id = split(rest);
  std::string out = std::string(verb) + (id.empty() ? "" : " " + std::string(id));
  // The stars do not reveal the length: "type 1002 abc" becomes "type 1002 ****". Without a text
  // after the id no stars are added, so the message shows that it was missing.
  return rest.empty() ? out : out + " ****";
}

std::optional<ScriptAction> ScriptReader::readLine(std::string_view line, int lineNumber, std::string& error) const {
  // An empty result has two meanings, and the caller tells them apart by this string: still empty
  // means a line to skip, filled means a bad one.
  error.clear();
  std::string_view rest = trim(line);
  if (rest.empty() || rest.front() == '#') return std::nullopt;
  ScriptAction action;
  action.line = lineNumber;
  // The source holds the masked form, because the runner quotes it when it refuses the line.
  action.source = shown(rest);
  const std::string_view verb = split(rest);
  const Verb* found = nullptr;
  for (const Verb& v : kVerbs) {
    if (v.name == verb) found = &v;
  }
  if (!found) {
    error = "unknown action \"" + std::string(verb) + "\"";
    return std::nullopt;
  }
  action.kind = found->kind;
  if (!readArguments(action, rest, error)) return std::nullopt;
  return action;
}

std::optional<std::vector<ScriptAction>> ScriptReader::read(std::string_view script, std::string& error) const {
  std::vector<ScriptAction> actions;
  int lineNumber = 0;
  while (!script.empty()) {
    const size_t end = script.find('\n');
    // Without a line feed end is npos, and substr then takes all that is left. A line feed at the
    // very end of the script adds no further line.
    std::string_view line = script.substr(0, end);
    script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
    // Blank and comment lines are counted too, so the number matches the line in the script.
    ++lineNumber;
    std::string problem;
    auto action = readLine(line, lineNumber, problem);
    if (action) {
      actions.push_back(std::move(*action));
    } else if (!problem.empty()) {
      error = "line " + std::to_string(lineNumber) + " \"" + shown(line) + "\": " + problem;
      // The actions read so far are dropped: the caller gets the whole script or none of it.
      return std::nullopt;
    }
  }
  return actions;
}

}  // namespace drvhost
