// The simulation's view of dialog templates and loaded bitmaps (sim/resources.h).
#include <sim/resources.h>

#include "gdi32/gdiobj.h"
#include "user32/dlgtemplate.h"

namespace sim {
namespace {

using platform::dialog::DialogTemplateInfo;
using platform::dialog::NameOrOrdinal;

std::u16string nameOf(const NameOrOrdinal& value) {
  if (!value.isOrdinal) return value.text;
  std::string number = std::to_string(value.ordinal);
  return u"#" + std::u16string(number.begin(), number.end());
}

void convert(const DialogTemplateInfo& info, DialogTemplate& out) {
  out = DialogTemplate();
  out.extended = info.extended;
  out.caption = info.caption;
  out.menu = nameOf(info.menu);
  out.windowClass = nameOf(info.windowClass);
  out.font = info.typeface;
  out.pointSize = info.pointSize;
  out.weight = info.weight;
  out.italic = info.italic;
  out.charset = info.charset;
  out.helpID = info.helpID;
  out.style = info.style;
  out.exStyle = info.exStyle;
  out.x = info.x;
  out.y = info.y;
  out.cx = info.cx;
  out.cy = info.cy;
  for (const auto& from : info.items) {
    DialogItem item;
    item.id = from.id;
    bool predefined = from.windowClass.isOrdinal && !from.className.empty();
    item.windowClass = predefined ? from.className : nameOf(from.windowClass);
    if (from.title.isOrdinal)
      item.wImageId = from.title.ordinal;
    else
      item.text = from.title.text;
    item.style = from.style;
    item.exStyle = from.exStyle;
    item.x = from.x;
    item.y = from.y;
    item.cx = from.cx;
    item.cy = from.cy;
    item.helpID = from.helpID;
    item.creationData = from.creationData;
    out.items.push_back(std::move(item));
  }
}

}  // namespace

bool readDialogTemplate(HMODULE module, WORD id, DialogTemplate& out, WORD language) {
  DialogTemplateInfo info;
  if (!platform::dialog::findDialogTemplate(module, MAKEINTRESOURCEW(id), info, language)) return false;
  convert(info, out);
  return true;
}

bool parseDialogTemplate(const void* data, size_t size, DialogTemplate& out) {
  DialogTemplateInfo info;
  if (!platform::dialog::parseTemplate(data, size, info)) return false;
  convert(info, out);
  return true;
}

bool readBitmapPixels(HBITMAP bitmap, BitmapPixels& out) {
  auto object = platform::gdi::objectAs<platform::gdi::Bitmap>(bitmap);
  if (!object) return false;
  const platform::gdi::PixelStore& p = object->pixels();
  out = BitmapPixels();
  out.width = p.width();
  out.height = p.height();
  out.bitCount = p.bitCount();
  out.pixels.reserve(static_cast<size_t>(p.width()) * static_cast<size_t>(p.height()));
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x) out.pixels.push_back(p.colorAt(x, y));
  return true;
}

}  // namespace sim
