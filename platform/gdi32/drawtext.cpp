// DrawTextW: prefixes, lines, word breaks, alignment and DT_CALCRECT.
#include "gdi32/textlayout.h"
#include "kernel32/loader.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace platform::gdi;
using platform::loader::guarded;

// Lays out a string in a rectangle and draws it with the DC's current font, or just measures it.
// DrawTextW turns its input into a string; drawText strips the prefixes, has layout split the
// result into lines, and then either stores the measured size in the rectangle or draws the lines
// from top to bottom. The position of the underlined character travels with the text and is
// rebased when a line is cut out of the whole.
struct Line {
  std::u16string text;
  int underlined = -1;  // index into text
};

// The text without its '&' prefixes ("&&" is one '&'), and the index of
// the character the last single '&' marks.
Line stripPrefixes(const std::u16string& text, UINT format) {
  Line line;
  if (format & DT_NOPREFIX) {
    line.text = text;
    return line;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) {
      ++i;
      // Taken before the character is appended, so it indexes the stripped text. A later prefix
      // overwrites an earlier one: "&File &Open" gives "File Open" with index 5.
      if (text[i] != u'&' && !(format & DT_HIDEPREFIX)) line.underlined = static_cast<int>(line.text.size());
    } else if (text[i] == u'&') {
      continue;  // a trailing '&' shows nothing
    }
    line.text += text[i];
  }
  return line;
}

// Splits at line feeds (unless single-line) and, with DT_WORDBREAK, at the
// last space that keeps a line within width.
std::vector<Line> layout(const Font& font, const Line& all, UINT format, int width) {
  std::vector<Line> lines;
  auto push = [&](size_t begin, size_t end) {
    Line l;
    l.text = all.text.substr(begin, end - begin);
    if (all.underlined >= static_cast<int>(begin) && all.underlined < static_cast<int>(end))
      l.underlined = all.underlined - static_cast<int>(begin);
    lines.push_back(std::move(l));
  };
  if (format & DT_SINGLELINE) {
    Line l = all;
    // One space replaces one character, so the length stays the same and the underlined index
    // still fits.
    std::replace(l.text.begin(), l.text.end(), u'\n', u' ');
    std::replace(l.text.begin(), l.text.end(), u'\r', u' ');
    lines.push_back(std::move(l));
    return lines;
  }
  const std::u16string& t = all.text;
  size_t start = 0;
  // The <= gives empty text one empty line, and gives "a\n" a second, empty one.
  while (start <= t.size()) {
    size_t end = t.find(u'\n', start);
    if (end == std::u16string::npos) end = t.size();
    size_t lineEnd = end > start && t[end - 1] == u'\r' ? end - 1 : end;
    size_t begin = start;
    while ((format & DT_WORDBREAK) && textWidth(font, t.data() + begin, static_cast<int>(lineEnd - begin)) > width) {
      size_t cut = std::u16string::npos;
      // Scanning from the right finds the longest part that fits. The space at the cut goes into
      // neither line: with room for six equally wide characters, "one two three" becomes "one",
      // "two" and "three".
      for (size_t i = lineEnd; i > begin; --i) {
        if (t[i - 1] == u' ' && textWidth(font, t.data() + begin, static_cast<int>(i - 1 - begin)) <= width) {
          cut = i - 1;
          break;
        }
      }
      if (cut == std::u16string::npos || cut == begin) break;  // a word wider than the line stays whole
      push(begin, cut);
      begin = cut + 1;
    }
    push(begin, lineEnd);
    if (end == t.size()) break;
    start = end + 1;
  }
  return lines;
}

int drawText(DeviceContext& dc, const std::u16string& text, RECT& rc, UINT format) {
  const Font& font = *dc.font;
  const TEXTMETRICW tm = metricsOf(font);
  const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  std::vector<Line> lines = layout(font, stripPrefixes(text, format), format, rc.right - rc.left);
  int widest = 0;
  for (const Line& l : lines) widest = std::max(widest, textWidth(font, l.text.data(), static_cast<int>(l.text.size())));
  const int height = lineHeight * static_cast<int>(lines.size());
  if (format & DT_CALCRECT) {
    // Wrapping has already used the incoming width; now the right edge moves to the widest line,
    // and nothing is drawn.
    rc.right = rc.left + widest;
    rc.bottom = rc.top + height;
    return height;
  }
  int y = rc.top;
  if (format & DT_SINGLELINE) {
    // Vertical placement applies to single-line text alone: a 14 pixel line in a 20 pixel
    // rectangle starts 3 pixels down.
    if (format & DT_VCENTER) y = rc.top + (rc.bottom - rc.top - lineHeight) / 2;
    else if (format & DT_BOTTOM) y = rc.bottom - lineHeight;
  }
  if (!(format & DT_NOCLIP)) {
    // drawClip is kept in device coordinates, hence the conversion. It is reset after the loop so
    // that it does not limit later drawing on this DC.
    POINT a = dc.toDevice(rc.left, rc.top), b = dc.toDevice(rc.right, rc.bottom);
    dc.drawClip = RECT{a.x, a.y, b.x, b.y};
  }
  for (const Line& l : lines) {
    int width = textWidth(font, l.text.data(), static_cast<int>(l.text.size()));
    int x = rc.left;
    if (format & DT_CENTER) x = rc.left + (rc.right - rc.left - width) / 2;
    else if (format & DT_RIGHT) x = rc.right - width;
    drawRun(dc, x, y, l.text.data(), static_cast<int>(l.text.size()), l.underlined);
    y += lineHeight;
  }
  dc.drawClip.reset();
  return height;
}

}  // namespace

extern "C" int WINAPI DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format) {
  return guarded<int>(0, [&]() -> int {
    auto dc = dcOf(hdc);
    if (!dc || !dc->font) return 0;
    // Null text is accepted with a count of zero, which lays out as one empty line and returns its
    // height.
    if (!lprc || (!lpchText && cchText != 0)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    std::u16string text;
    if (cchText < 0)
      text = lpchText;
    else if (cchText > 0)
      text.assign(lpchText, static_cast<size_t>(cchText));
    return drawText(*dc, text, *lprc, format);
  });
}
