// The script language of drvhost prefs: one user action a line, read and
// checked as a whole before the sheet opens, so that a badly written line
// is refused with nothing done.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drvhost {

enum class ActionKind {
  Page,       // page TITLE|TEMPLATE-ID
  Click,      // click ID
  Picture,    // picture ID
  Pick,       // pick ID TEXT|#N
  List,       // list ID TEXT|#N
  Type,       // type ID TEXT
  Paste,      // paste ID TEXT
  SelectAll,  // select-all ID
  Spin,       // spin ID +N|-N
  Track,      // track ID POS
  Time,       // time ID HH:MM
  Tree,       // tree KEYWORD OPTION|TEXT
  Help,       // help ID
  Key,        // key esc|enter
  Answer,     // answer IDYES|IDNO|IDOK|IDCANCEL
  Show,       // show [ID]
  Ok,
  Apply,
  Cancel,
};

struct ScriptAction {
  ActionKind kind = ActionKind::Show;
  int line = 0;        // counted from 1
  std::string source;  // the line as written, without its line break
  int id = -1;         // the control's id; show without one: -1
  std::string text;    // page's title, pick's entry, typed text, tree's option, key's name
  std::string keyword; // tree's item
  int number = 0;      // template id (page with a number), spin's steps, track's position, answer's button
  int hour = 0;
  int minute = 0;
  bool byNumber = false;  // page by template id
};

// Reads a script's text; nullopt with "line N: reason" at the first line
// that is no action. Empty lines and lines whose first non-blank character
// is '#' are skipped ("#N" after an action's id is an index, not a comment).
class ScriptReader {
 public:
  std::optional<std::vector<ScriptAction>> read(std::string_view script, std::string& error) const;
  // One line (without its line break); nullopt for a blank or comment line
  // or, with the reason in error, for a bad one.
  std::optional<ScriptAction> readLine(std::string_view line, int number, std::string& error) const;
  // A line as messages name it: what type and paste would enter, which may
  // be a password or PIN, as "****".
  static std::string shown(std::string_view line);

 private:
  bool readArguments(ScriptAction& action, std::string_view rest, std::string& error) const;
};

}  // namespace drvhost
