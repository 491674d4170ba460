#include "prefs_view.h"

#include <commctrl.h>
#include <sim/controls.h>
#include <sim/text.h>

#include "prefs_events.h"

namespace drvhost {
namespace {

constexpr char16_t kMasked[] = u"****";

std::string stateOf(HWND control, const sim::ControlView& view) {
  if (view.checkable) return view.checked ? "checked" : "unchecked";
  if (view.hasSelection) return "sel=" + std::to_string(view.selection) + ":" + PrefsEvents::quote(view.entry);
  if (view.className == UPDOWN_CLASSW) {
    const auto answer = static_cast<DWORD>(SendMessageW(control, UDM_GETPOS, 0, 0));
    return "pos=" + std::to_string(static_cast<short>(LOWORD(answer)));
  }
  if (view.className == TRACKBAR_CLASSW) {
    return "pos=" + std::to_string(static_cast<int>(SendMessageW(control, TBM_GETPOS, 0, 0)));
  }
  return "-";
}

}  // namespace

std::string controlLine(HWND control) {
  sim::ControlView view;
  if (!sim::viewControl(control, view)) return "";
  std::string line = std::to_string(view.id) + " " + sim::toUtf8(view.className);
  line += view.enabled ? " enabled" : " disabled";
  line += view.visible ? " visible " : " hidden ";
  line += stateOf(control, view) + " ";
  line += PrefsEvents::quote(view.masked ? std::u16string(kMasked) : view.text);
  return line;
}

std::vector<HWND> controlsOf(HWND dialog) {
  std::vector<HWND> out;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) out.push_back(child);
  return out;
}

}  // namespace drvhost
