// The trackbar's state and what the user's drag and keys do to it.
#pragma once

#include <windows.h>

namespace platform::comctl32 {

struct TrackBar {
  int min = 0;
  int max = 100;
  int pos = 0;
  int pageSize = 20;
  int lineSize = 1;
};

TrackBar* trackBarOf(HWND hWnd);
// The thumb dragged to pos (clamped): TB_THUMBTRACK, TB_THUMBPOSITION, TB_ENDTRACK.
bool dragThumb(HWND hWnd, int pos);

}  // namespace platform::comctl32
