// MessageBoxW, headless: the box is recorded and answered from the script.
#include "user32/messagebox.h"

#include "internal/text.h"
#include "kernel32/loader.h"
#include "machine/machine.h"

#include <algorithm>
#include <cstdio>

namespace platform::user32 {

namespace {

// Stands in for a null caption only; an empty caption is kept as it is.
constexpr char16_t kDefaultCaption[] = u"Error";

// The answers each set of buttons (MB_OK .. MB_CANCELTRYCONTINUE) can give;
// Escape on a lone OK gives IDOK. Unused places are 0.
constexpr int kButtons[][3] = {
    {IDOK, 0, 0},           {IDOK, IDCANCEL, 0},   {IDABORT, IDRETRY, IDIGNORE},       {IDYES, IDNO, IDCANCEL},
    {IDYES, IDNO, 0},       {IDRETRY, IDCANCEL, 0}, {IDCANCEL, IDTRYAGAIN, IDCONTINUE},
};

// Guards the row index into kButtons: the table has rows 0 to 6, so a masked style of 7 or more is
// refused.
bool knownButtons(UINT type) { return (type & MB_TYPEMASK) < sizeof kButtons / sizeof kButtons[0]; }

// Zero has to be refused before the search, because it fills the unused places of the table and
// would otherwise pass as a button of a lone OK box.
bool fits(UINT type, int answer) {
  if (!knownButtons(type) || answer == 0) return false;
  const int* buttons = kButtons[type & MB_TYPEMASK];
  return std::find(buttons, buttons + 3, answer) != buttons + 3;
}

void complain(const char* why, const ShownBox& box) {
  std::fprintf(stderr, "MessageBoxW: %s for the box \"%s\": \"%s\" (style 0x%x); it answers 0\n", why,
               sim::toUtf8(box.caption).c_str(), sim::toUtf8(box.text).c_str(), box.style);
}

// The box's answer from the script; lock held.
void answer(MessageBoxScript& script, ShownBox& box) {
  // With nothing scripted, a box with only OK answers itself, since it has a single outcome. A box
  // that offers a choice fails with 0 and a diagnostic.
  if (script.answers.empty()) {
    box.answered = (box.style & MB_TYPEMASK) == MB_OK;
    box.answer = box.answered ? IDOK : 0;
    if (!box.answered) complain("no answer is scripted", box);
    return;
  }
  int next = script.answers.front();
  // The answer is used up before it is checked, so one that does not fit is not kept for the next
  // box.
  script.answers.pop_front();
  box.answered = fits(box.style, next);
  box.answer = box.answered ? next : 0;
  if (!box.answered) {
    char why[64];
    std::snprintf(why, sizeof why, "the scripted answer %d is none of its buttons", next);
    complain(why, box);
  }
}

}  // namespace

MessageBoxScript& messageBoxScript() { return sim::Machine::current().part<MessageBoxScript>(); }

}  // namespace platform::user32

using namespace platform::user32;
using platform::loader::guarded;

extern "C" int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  return guarded<int>(0, [&]() -> int {
    if (hWnd && !IsWindow(hWnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    if (!knownButtons(uType)) {
      SetLastError(ERROR_INVALID_MSGBOX_STYLE);
      return 0;
    }
    ShownBox box;
    box.owner = hWnd;
    box.text = lpText ? lpText : u"";
    box.caption = lpCaption ? lpCaption : kDefaultCaption;
    box.style = uType;
    MessageBoxScript& script = messageBoxScript();
    // The lock is held from taking the answer to recording the box, so that boxes from several
    // threads are listed in the order in which they took their answers.
    std::lock_guard<std::mutex> lock(script.lock);
    answer(script, box);
    // Failed boxes are recorded as well, with answered false; boxes turned away by the two checks
    // above are not.
    script.shown.push_back(box);
    return box.answer;
  });
}
