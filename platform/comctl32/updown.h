// The up-down control's state and the user's click on one of its arrows.
#pragma once

#include <windows.h>

namespace platform::comctl32 {

struct UpDown {
  int lower = 100;  // the default range runs from 100 down to 0
  int upper = 0;
  int pos = 0;
  HWND buddy = nullptr;
};

UpDown* upDownOf(HWND hWnd);
// One click on the up (towards upper) or down arrow; false for no up-down.
bool clickArrow(HWND hWnd, bool up);

}  // namespace platform::comctl32
