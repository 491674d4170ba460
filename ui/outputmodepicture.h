// The output mode's picture beside the "QVOutputMode" list.
#pragma once

#include <windows.h>

#include "ui/uiclickbitmap.h"

// The picture when the option has none, or there is no current option.
#define OUTPUT_MODE_DEFAULT_PICTURE 12218

// The bitmap id of an output mode option (NULL: no current option).
DWORD outputModePictureId(LPCSTR pszOption);

// The output mode's picture; a click steps the output mode list.
class OutputModePicture : public UIClickBitmap {
 public:
  OutputModePicture(const ControlDesc& desc, HWND hDlg, DWORD dwCommandId);
  ~OutputModePicture() override;

  DWORD pictureId(DWORD dwControlId, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
};
