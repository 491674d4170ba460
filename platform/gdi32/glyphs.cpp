// FreeType over one face, guarded by one lock; glyphs cached by size.
#include "gdi32/glyphs.h"

#include "kernel32/handles.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <mutex>

namespace platform::gdi {
namespace {

// Renders characters to masks of one byte per pixel and remembers them by em size and character.
// glyphOf takes the lock and looks in the cache; on a miss, render opens the font file if needed
// and rasterises the character. open and render rely on their caller holding the lock, since they
// change the shared face. setFontFile drops the face and the cache together, so that the next
// glyph comes from the new file.
constexpr char kDefaultFont[] = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

struct Face {
  std::mutex lock;
  std::string path = kDefaultFont;
  bool tried = false;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::map<std::pair<int, char16_t>, Glyph> cache;
};

Face& face() {
  static Immortal<Face> instance;
  return instance.get();
}

bool open(Face& f) {
  // A failed attempt is remembered too, so a missing file is not tried again for each glyph until
  // setFontFile clears the flag.
  if (f.tried) return f.face != nullptr;
  f.tried = true;
  if (!f.library && FT_Init_FreeType(&f.library) != 0) return false;
  if (FT_New_Face(f.library, f.path.c_str(), 0, &f.face) != 0) f.face = nullptr;
  return f.face != nullptr;
}

Glyph render(Face& f, char16_t ch, int em) {
  Glyph g;
  // Set first, so that the early returns below give a blank glyph that still moves the pen.
  g.advance = (em + 1) / 2;
  if (!open(f) || FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(em)) != 0) return g;
  FT_UInt index = FT_Get_Char_Index(f.face, ch);
  if (FT_Load_Glyph(f.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return g;
  FT_GlyphSlot slot = f.face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return g;
  const FT_Bitmap& bm = slot->bitmap;
  // FreeType advances are in 1/64 pixel; adding 32 rounds to nearest, so 416 (6.5 pixels) becomes
  // 7.
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.rows = static_cast<int>(bm.rows);
  g.bits.assign(static_cast<size_t>(g.width) * g.rows, 0);
  for (int y = 0; y < g.rows; ++y) {
    // The pitch is the byte distance between rows and may be negative, hence the signed
    // arithmetic.
    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < g.width; ++x) {
      // In mono bitmaps the leftmost pixel is the top bit: x = 10 is bit 5 of byte 1.
      bool ink = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x / 8] >> (7 - x % 8)) & 1 : row[x] >= 128;
      g.bits[static_cast<size_t>(y) * g.width + x] = ink ? 1 : 0;
    }
  }
  return g;
}

}  // namespace

Glyph glyphOf(char16_t ch, int emPixels) {
  Face& f = face();
  std::lock_guard<std::mutex> lock(f.lock);
  auto key = std::make_pair(emPixels, ch);
  auto it = f.cache.find(key);
  if (it != f.cache.end()) return it->second;
  Glyph g = render(f, ch, emPixels);
  f.cache.emplace(key, g);
  return g;
}

void setFontFile(const std::string& path) {
  Face& f = face();
  std::lock_guard<std::mutex> lock(f.lock);
  if (f.face) FT_Done_Face(f.face);
  f.face = nullptr;
  f.tried = false;
  f.path = path.empty() ? kDefaultFont : path;
  f.cache.clear();
}

}  // namespace platform::gdi
