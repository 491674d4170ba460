// How drvhost prefs shows a dialog's controls, one a line:
// `ID CLASS enabled|disabled visible|hidden STATE "text"`, STATE being
// checked/unchecked for check boxes and radio buttons, sel=N:"entry" for
// combo and list boxes, pos=N for up-downs and trackbars, "-" otherwise. A
// password edit's text is shown as "****", whatever it holds.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace drvhost {

// "" for no window.
std::string controlLine(HWND control);
// The dialog's child windows in their order.
std::vector<HWND> controlsOf(HWND dialog);

}  // namespace drvhost
