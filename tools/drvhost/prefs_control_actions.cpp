/*
 * Carries out one script line on one control and answers whether it was done. Show goes straight
 * to the printing path; the other kinds first have their id resolved to a control that takes
 * input, and only then does act choose the sim call that fits the kind. Picking an entry has a
 * stage of its own, which turns the wanted text into an index before the list is touched. The
 * refusal texts built here carry no line number, since the caller adds the script line.
 */
#include "prefs_control_actions.h"

#include <commctrl.h>
#include <sim/commctrl.h>
#include <sim/controls.h>
#include <sim/text.h>
#include <sim/ui.h>

#include <charconv>

#include "prefs_bound_items.h"
#include "prefs_view.h"

namespace drvhost {
namespace {

std::string named(const ScriptAction& action) { return "control " + std::to_string(action.id); }

// The control a user can reach, else NULL with the reason.
HWND reachable(const ScriptAction& action, HWND dialog, std::string& reason) {
  HWND control = GetDlgItem(dialog, action.id);
  if (!control) {
    reason = "no " + named(action) + " in the dialog";
    return nullptr;
  }
  // The control exists but takes no input, so the message has to say why. A control that is both
  // hidden and disabled is reported as disabled, because the enabled state is the one asked for.
  if (!sim::takesInput(control)) {
    reason = named(action) + (IsWindowEnabled(control) ? " is hidden" : " is disabled");
    return nullptr;
  }
  return control;
}

// A control that cannot be viewed counts as being of another class.
bool classIs(HWND control, std::u16string_view name) {
  sim::ControlView view;
  return sim::viewControl(control, view) && view.className == name;
}

// The entry shown as TEXT; -1 when none is.
int entryOf(HWND control, const std::u16string& text, int count, bool combo) {
  for (int i = 0; i < count; ++i) {
    // The length is asked for first to size the buffer. A negative answer is the control's error
    // value, and that entry is passed over rather than ending the search.
    const auto length = SendMessageW(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, i, 0);
    if (length < 0) continue;
    // One unit more than the length holds the terminator the control writes. It is cut off again
    // below, as the comparison would otherwise fail: "A4" is read into 3 units and compared as 2.
    std::u16string entry(static_cast<size_t>(length) + 1, u'\0');
    SendMessageW(control, combo ? CB_GETLBTEXT : LB_GETTEXT, i, reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(static_cast<size_t>(length));
    if (entry == text) return i;
  }
  return -1;
}

// "#N", else the entry of the option keyword behind it, else the entry whose
// text is shown as given; -1 when none.
int entryIndex(HWND dialog, HWND control, const std::string& wanted, bool combo) {
  const int count = static_cast<int>(SendMessageW(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
  // A lone "#" is too short for an index and is looked up as text.
  if (wanted.size() > 1 && wanted[0] == '#') {
    int index = -1;
    const char* end = wanted.data() + wanted.size();
    auto [ptr, ec] = std::from_chars(wanted.data() + 1, end, index);
    // Indexes count from 0: with 3 entries "#2" is the last one and "#3" gives -1 without a search
    // by text. Something like "#2x" is not wholly a number and goes on to the text search.
    if (ec == std::errc() && ptr == end) return index >= 0 && index < count ? index : -1;
  }
  const std::u16string option = boundOptionText(dialog, control, wanted);
  // An empty option text means the keyword gave nothing, and it must not be searched for, as it
  // would match an entry without text. An option text that is not in the list still leaves the
  // wanted text itself to be tried.
  const int byOption = option.empty() ? -1 : entryOf(control, option, count, combo);
  return byOption >= 0 ? byOption : entryOf(control, sim::toUtf16(wanted), count, combo);
}

// The class is checked before a message is sent, because CB_ and LB_ messages have a meaning only
// for their own class of control.
bool pick(const ScriptAction& action, HWND dialog, HWND control, bool combo, std::string& reason) {
  if (!classIs(control, combo ? u"ComboBox" : u"ListBox")) {
    reason = named(action) + (combo ? " is no combo box" : " is no list box");
    return false;
  }
  const int index = entryIndex(dialog, control, action.text, combo);
  if (index < 0) {
    reason = "no entry \"" + action.text + "\" in " + named(action);
    return false;
  }
  return combo ? sim::pickCombo(control, index) : sim::pickList(control, index);
}

// Looks the control up without asking whether it takes input, so hidden and disabled controls can
// be shown too. A negative id, the default of a show line without one, prints the whole dialog.
bool show(const ScriptAction& action, HWND dialog, std::FILE* out, std::string& reason) {
  if (action.id < 0) {
    for (HWND control : controlsOf(dialog)) std::fprintf(out, "%s\n", controlLine(control).c_str());
    return true;
  }
  HWND control = GetDlgItem(dialog, action.id);
  if (!control) {
    reason = "no " + named(action) + " in the dialog";
    return false;
  }
  std::fprintf(out, "%s\n", controlLine(control).c_str());
  return true;
}

// The refusals use the comma operator: the reason is assigned only when the sim call answers
// false, and the expression then yields false.
bool act(const ScriptAction& action, HWND dialog, HWND control, PrefsPictures& pictures, std::string& reason) {
  const std::u16string text = sim::toUtf16(action.text);
  switch (action.kind) {
    case ActionKind::Click:
      return sim::click(control) || (reason = named(action) + " takes no click", false);
    case ActionKind::Picture:
      // The click comes first and must succeed before a picture is taken. With pictures switched
      // off the second step answers true, so the line stands on the click alone.
      if (!sim::clickStatic(control)) return reason = named(action) + " is no picture", false;
      return pictures.picture(control, action.id, reason);
    case ActionKind::Pick:
      return pick(action, dialog, control, true, reason);
    case ActionKind::List:
      return pick(action, dialog, control, false, reason);
    case ActionKind::Type:
      return sim::type(control, text) || (reason = named(action) + " is no edit", false);
    case ActionKind::Paste:
      return sim::paste(control, text) || (reason = named(action) + " is no edit", false);
    case ActionKind::SelectAll:
      return sim::selectAll(control) || (reason = named(action) + " is no edit", false);
    case ActionKind::Spin:
      return sim::spin(control, action.number) || (reason = named(action) + " is no up-down", false);
    case ActionKind::Track:
      return sim::dragTrack(control, action.number) || (reason = named(action) + " is no trackbar", false);
    case ActionKind::Time:
      return sim::setTime(control, action.hour, action.minute) ||
             (reason = named(action) + " is no date-time picker", false);
    case ActionKind::Help:
      return sim::help(control) || (reason = named(action) + " takes no help", false);
    default:
      reason = "not an action on a control";
      return false;
  }
}

}  // namespace

bool actOnControl(const ScriptAction& action, HWND dialog, PrefsPictures& pictures, std::FILE* out,
                  std::string& reason) {
  // Show has to branch off before reachable, which would refuse the id -1 and controls without
  // input.
  if (action.kind == ActionKind::Show) return show(action, dialog, out, reason);
  HWND control = reachable(action, dialog, reason);
  return control && act(action, dialog, control, pictures, reason);
}

}  // namespace drvhost
