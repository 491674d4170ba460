// What the model library's resource sources (model/res/) describe, for the
// generator that turns them into the module's resource table. One list per
// kind; each source answers the list for the build it is asked for.
#pragma once

#include <windows.h>
#include <wingdi.h>

#include <cstdint>
#include <string>
#include <vector>

namespace resgen {

// The 64-bit build, or the 32-bit build with its resource differences (the
// older generation's printers use it).
enum class Variant { Newer64, Older32 };

constexpr WORD kLangJapanese = 1041;
constexpr WORD kLangEnglish = 1033;

// ---- strings (model/res/strings.cpp)
struct StringRow {
  WORD wId;
  std::u16string text;
};
std::vector<StringRow> stringTable(Variant variant);

// ---- dialog templates (model/res/dialogs*.cpp)
struct ControlSpec {
  WORD wId;
  std::u16string windowClass;  // WC_BUTTONW, WC_STATICW, ..., UPDOWN_CLASSW
  std::u16string text;         // "" for none
  DWORD dwStyle;               // WS_CHILD, and WS_VISIBLE unless bHidden, are added by the generator
  short x, y, cx, cy;          // dialog units; a combo box's cy is its dropped-down height
  DWORD dwExStyle = 0;
  WORD wImageId = 0;           // SS_ICON / SS_BITMAP statics: the picture's id (title ordinal)
  bool bHidden = false;        // starts hidden: the code that uses the dialog shows it
};

// The height a combo box takes on the dialog while closed: the generator keeps
// that much, not the dropped-down height, inside the dialog.
constexpr short kComboClosedHeight = 14;

struct DialogSpec {
  WORD wId;
  std::u16string caption;
  short cx, cy;
  std::u16string font;  // typeface
  WORD wPointSize;
  DWORD dwStyle;        // DS_SETFONT is added by the generator
  std::vector<ControlSpec> controls;  // in template (tab) order
  WORD wLanguage = kLangJapanese;
};
std::vector<DialogSpec> dialogTemplates(Variant variant);

// ---- pictures (model/res/pictures*.cpp, model/res/icons.cpp, drawn with tools/resgen/draw.h)
// An 8-bit (or, for icons, 4-bit; cursors 1-bit) indexed image, top row first;
// the generator writes it bottom-up as Windows keeps DIBs.
struct Image {
  int width = 0;
  int height = 0;
  WORD wBitCount = 8;
  std::vector<RGBQUAD> palette;  // 2^bitcount entries at most
  std::vector<BYTE> pixels;      // width * height palette indices
  std::vector<BYTE> mask;        // icons and cursors: width * height, 1 = transparent
};

struct BitmapSpec {
  WORD wId;
  WORD wLanguage;
  Image image;
};
std::vector<BitmapSpec> bitmaps(Variant variant);

struct IconSpec {
  WORD wId;  // the group's id; its one image gets an id of the generator's
  WORD wLanguage;
  Image image;
};
std::vector<IconSpec> icons(Variant variant);

struct CursorSpec {
  WORD wId;
  WORD wLanguage;
  Image image;
  WORD xHotspot, yHotspot;
};
std::vector<CursorSpec> cursors(Variant variant);

}  // namespace resgen
