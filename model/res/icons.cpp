// The model library's icons (the information mark beside the notes, the
// conflict mark of the combo boxes) and its hand cursor over clickable
// pictures.
#include "tools/resgen/draw.h"
#include "tools/resgen/resspec.h"

namespace resgen {

using namespace draw;

namespace {

constexpr Rgb kIconBlue{0x00, 0x00, 0x80};
constexpr Rgb kIconYellow{0xFF, 0xFF, 0x00};

// A white "i" on a blue disc.
Canvas informationMark() {
  Canvas canvas(13, 13);
  canvas.disc(6, 6, 6, kIconBlue);
  canvas.rect(5, 2, 3, 2, kWhite);
  canvas.rect(5, 5, 3, 6, kWhite);
  canvas.rect(4, 5, 1, 1, kWhite);
  return canvas;
}

// A black "!" in a yellow warning triangle.
Canvas conflictMark() {
  Canvas canvas(32, 32);
  canvas.polygon({{16, 1}, {31, 29}, {0, 29}}, kBlack);
  canvas.polygon({{16, 5}, {27, 27}, {4, 27}}, kIconYellow);
  canvas.rect(14, 11, 4, 10, kBlack);
  canvas.rect(14, 23, 4, 3, kBlack);
  return canvas;
}

// A black-outlined white part of the hand; the top corners rounded off.
void handPart(Canvas& canvas, int x, int y, int cx, int cy) {
  canvas.box(x, y, cx, cy, kWhite, kBlack);
  canvas.pixel(x, y, kTransparent);
  canvas.pixel(x + cx - 1, y, kTransparent);
  canvas.pixel(x + 1, y + 1, kBlack);
  canvas.pixel(x + cx - 2, y + 1, kBlack);
}

// A hand pointing up with its index finger, whose tip is the hot spot.
constexpr WORD kHandHotspotX = 7, kHandHotspotY = 0;
Canvas pointingHand() {
  Canvas canvas(32, 32);
  handPart(canvas, 5, 0, 6, 17);              // index finger
  handPart(canvas, 10, 8, 5, 10);             // middle finger
  handPart(canvas, 14, 9, 5, 9);              // ring finger
  handPart(canvas, 18, 11, 5, 8);             // little finger
  canvas.box(5, 16, 18, 10, kWhite, kBlack);  // palm
  handPart(canvas, 1, 15, 6, 6);              // thumb
  // The palm runs on into the fingers and the thumb without a seam.
  canvas.rect(6, 16, 16, 1, kWhite);
  canvas.rect(5, 17, 2, 3, kWhite);
  canvas.pixel(6, 15, kBlack);
  canvas.pixel(5, 16, kWhite);
  canvas.box(8, 25, 13, 7, kWhite, kBlack);  // cuff
  return canvas;
}

}  // namespace

std::vector<IconSpec> icons(Variant) {
  return {{10005, kLangJapanese, informationMark().toIcon()}, {10006, kLangJapanese, conflictMark().toIcon()}};
}

std::vector<CursorSpec> cursors(Variant) {
  return {{11001, kLangJapanese, pointingHand().toCursor(), kHandHotspotX, kHandHotspotY}};
}

}  // namespace resgen
