// Reading a module's dialog templates and loaded bitmaps back, for tests and
// the host: what the dialog manager and a screen would see.
#pragma once

#include <windows.h>
#include <wingdi.h>

#include <string>
#include <vector>

namespace sim {

struct DialogItem {
  DWORD id = 0;
  std::u16string windowClass;  // predefined class ordinals as their names ("Button", "Edit", ...)
  std::u16string text;         // empty when the title is an ordinal or none
  WORD wImageId = 0;           // a title ordinal (SS_ICON / SS_BITMAP picture)
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogTemplate {
  std::u16string caption;
  std::u16string font;
  WORD pointSize = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::vector<DialogItem> items;
};

// The RT_DIALOG resource id of module (language 0: the usual fallbacks),
// parsed; false when it is missing or damaged (nothing read past its size).
bool readDialogTemplate(HMODULE module, WORD id, DialogTemplate& out, WORD language = 0);

// The pixels of a bitmap from LoadBitmapW/LoadImageW, top row first, as RGB
// colours (COLORREF), with the bit depth of the resource it came from.
struct BitmapPixels {
  int width = 0;
  int height = 0;
  int bitCount = 0;
  std::vector<COLORREF> pixels;
};
bool readBitmapPixels(HBITMAP bitmap, BitmapPixels& out);

}  // namespace sim
