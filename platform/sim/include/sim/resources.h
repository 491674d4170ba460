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
  // Predefined class ordinals as their names ("Button", "Edit", ...), other
  // ordinals as "#n", named classes as given.
  std::u16string windowClass;
  std::u16string text;         // empty when the title is an ordinal or none
  WORD wImageId = 0;           // a title ordinal (SS_ICON / SS_BITMAP picture)
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD helpID = 0;
  std::vector<BYTE> creationData;
};

struct DialogTemplate {
  bool extended = true;  // DLGTEMPLATEEX; false: the older DLGTEMPLATE
  std::u16string caption;
  std::u16string menu;         // "#n" for an ordinal; empty for none
  std::u16string windowClass;  // likewise; empty: the system's dialog class
  std::u16string font;         // typeface; empty without DS_SETFONT
  WORD pointSize = 0;
  WORD weight = 0;
  bool italic = false;
  BYTE charset = 0;
  DWORD helpID = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::vector<DialogItem> items;  // in template (tab) order
};

// The RT_DIALOG resource id of module (language 0: the usual fallbacks),
// parsed; false when it is missing (last error: FindResource's) or damaged
// (ERROR_INVALID_DATA; nothing is read past its size).
bool readDialogTemplate(HMODULE module, WORD id, DialogTemplate& out, WORD language = 0);
// A template in memory (DLGTEMPLATEEX or the older DLGTEMPLATE) of size
// bytes, read as the dialog manager reads it; false when damaged.
bool parseDialogTemplate(const void* data, size_t size, DialogTemplate& out);

// The pixels of a bitmap from LoadBitmapW/LoadImageW, top row first, as RGB
// colours (COLORREF), with the bit depth of the resource it came from; false
// for a handle that is no bitmap.
struct BitmapPixels {
  int width = 0;
  int height = 0;
  int bitCount = 0;
  std::vector<COLORREF> pixels;
};
bool readBitmapPixels(HBITMAP bitmap, BitmapPixels& out);

}  // namespace sim
