// Templates of the Graphics page (12223, and the older 12200 without a user)
// and of its image-quality and colour-balance dialogs.
#include "model/res/dialogs.h"

namespace resgen::dlg {
namespace {

constexpr const char16_t* kCaptionGraphics = u"グラフィックス";
constexpr const char16_t* kCaptionImageQuality = u"画質調整";
constexpr const char16_t* kTextImageQualityButton = u"画質調整(&S)...";
constexpr const char16_t* kTextRgbCorrection = u"RGB色補正(&G):";
constexpr const char16_t* kTextCmykCorrection = u"CMYK色補正(&M):";
constexpr const char16_t* kTextRgbGamma = u"RGBガンマ補正(&A):";
constexpr const char16_t* kTextZero = u"0";  // the middle of the brightness and density scales

constexpr short kPageCx = 350;
constexpr short kPageCy = 260;

// Several controls exist on the page only with the printer's colour
// corrections (the mode radios, the RGB and CMYK lists, and on 12223 the two
// image-quality buttons, of which the page binds one); they start hidden, so
// that those the page binds are shown by it and the others leave nothing on
// screen.
void addGraphicsPage(std::vector<ControlSpec>& c, bool bWithBrightnessSpin) {
  c.push_back(picture(12201, kMargin, 7, 27, 27, true));
  c.push_back(text(12202, u"印刷モード(&F):", 40, 9, 70));
  c.push_back(combo(12203, 113, 7, 110));
  c.push_back(text(12204, u"明るさ調整(&T):", 40, 27, 70));
  short yMode = 53;
  if (bWithBrightnessSpin) {
    c.push_back(edit(12224, 113, 25, 30));
    c.push_back(upDown(12225, 143, 25));
    c.push_back(trackBar(12226, 160, 23, 140, 16));
    c.push_back(text(12227, u"-5", 160, 48, 12));
    c.push_back(text(12228, u"+5", 288, 48, 12, 8, SS_RIGHT));
    c.push_back(text(12229, kTextZero, 224, 48, 12, 8, SS_CENTER));
    c.push_back(bitmap(12230, 12222, 163, 40, 135, 7));
    yMode = 68;
  } else {
    c.push_back(combo(12205, 113, 25, 110));
  }
  const short yLine = static_cast<short>(yMode - 8);
  const short yLists = static_cast<short>(yMode + 18);
  const short yScreen = static_cast<short>(yLists + 108);
  c.push_back(line(kIdSeparator, kMargin, yLine, 336));
  c.push_back(hidden(radio(12206, u"一般向け(&N)", kMargin, yMode, 80, true)));
  c.push_back(hidden(radio(12207, u"エキスパート向け(&X)", 93, yMode, 100, false)));
  ControlSpec quality = startsGroup(push(12216, kTextImageQualityButton, 273, static_cast<short>(yMode - 2), 70));
  c.push_back(bWithBrightnessSpin ? hidden(quality) : quality);
  // The image-type list and the RGB list share one place: the graphics mode shows one of them.
  c.push_back(text(12208, u"おすすめ画質タイプ(&C)", kMargin, yLists, 160));
  c.push_back(listBox(12209, kMargin, static_cast<short>(yLists + 10), 160, 90));
  c.push_back(hidden(text(12210, kTextRgbCorrection, kMargin, yLists, 160)));
  c.push_back(hidden(listBox(12211, kMargin, static_cast<short>(yLists + 10), 160, 90)));
  c.push_back(hidden(text(12212, kTextCmykCorrection, 176, yLists, 167)));
  c.push_back(hidden(listBox(12213, 176, static_cast<short>(yLists + 10), 167, 90)));
  c.push_back(text(12214, u"スクリーン(&R):", kMargin, static_cast<short>(yScreen + 2), 70));
  c.push_back(combo(12215, 80, yScreen, 110));
  if (bWithBrightnessSpin)
    c.push_back(hidden(push(12231, kTextImageQualityButton, 273, static_cast<short>(yMode - 2), 70)));
  c.push_back(push(12217, u"カラーバランス(&Q)...", 273, yScreen, 70));
  c.push_back(pageDefaults(kPageCx, kPageCy));
}

DialogSpec graphicsPage(Variant variant, WORD wId) {
  DialogSpec spec = dialog(wId, kCaptionGraphics, kPageCx, kPageCy, kPageStyle);
  addGraphicsPage(spec.controls, wId == 12223);
  if (variant == Variant::Older32) dropLabelColons(spec);
  return spec;
}

// 12316 holds the gamma list alone, 12315 the four RGB lists, 12300 adds the CMYK part.
enum class Quality { GammaOnly, Rgb, RgbAndCmyk };

DialogSpec imageQuality(Quality quality) {
  const WORD wId = quality == Quality::GammaOnly ? 12316 : quality == Quality::Rgb ? 12315 : 12300;
  const short cx = quality == Quality::GammaOnly ? 230 : 275;
  const short cy = quality == Quality::GammaOnly ? 76 : quality == Quality::Rgb ? 100 : 151;
  DialogSpec spec = dialog(wId, kCaptionImageQuality, cx, cy, kModalStyle);
  auto& c = spec.controls;
  constexpr short xLabel = 40;
  const short xField = quality == Quality::GammaOnly ? 123 : 143;
  const short cxLabel = static_cast<short>(xField - xLabel - 3);
  const short cxField = static_cast<short>(cx - kMargin - xField);
  short y = kMargin;
  auto addRow = [&](WORD wLabel, const char16_t* pszLabel, WORD wCombo) {
    c.push_back(text(wLabel, pszLabel, xLabel, static_cast<short>(y + 2), cxLabel));
    c.push_back(combo(wCombo, xField, y, cxField));
    y = static_cast<short>(y + 16);
  };
  c.push_back(picture(12301, kMargin, 7, 27, 24, false));
  if (quality == Quality::GammaOnly) {
    addRow(12305, kTextRgbGamma, 12306);
  } else {
    addRow(12210, kTextRgbCorrection, 12302);
    addRow(12303, u"RGB入力プロファイル(&B):", 12304);
    addRow(12305, kTextRgbGamma, 12306);
    addRow(12307, u"RGB色温度(&R):", 12308);
  }
  if (quality == Quality::RgbAndCmyk) {
    c.push_back(line(kIdSeparator, kMargin, static_cast<short>(y + 2), static_cast<short>(cx - 2 * kMargin)));
    y = static_cast<short>(y + 10);
    c.push_back(picture(12309, kMargin, y, 27, 24, false));
    addRow(12212, kTextCmykCorrection, 12310);
    addRow(12311, u"ターゲット用紙(&T):", 12312);
  }
  addOkCancelDefaultsHelp(c, cx, cy);
  return spec;
}

// The indicator's cells are hidden frames inside it: three columns (low,
// middle, high density) of seven cells, +3 at the top.
DialogSpec colorBalance(Variant variant) {
  constexpr short cx = 300, cy = 183;
  DialogSpec spec = dialog(12400, u"カラーバランス", cx, cy, kModalStyle);
  auto& c = spec.controls;
  c.push_back(check(12401, u"カラーバランスを調整する(&B)", kMargin, 7, 286));
  c.push_back(text(12402, u"対象色(&L):", kMargin, 23, 70));
  c.push_back(listBox(12403, kMargin, 33, 70, 60));
  constexpr short yTop = 34, cyCell = 10, xCells = 104, cxColumn = 30;
  const char16_t* const kScale[] = {u"+3", u"+2", u"+1", kTextZero, u"-1", u"-2", u"-3"};
  for (short i = 0; i < 7; ++i)
    c.push_back(
        text(static_cast<WORD>(12436 + i), kScale[i], 85, static_cast<short>(yTop + i * cyCell), 12, 8, SS_RIGHT));
  c.push_back(picture(12405, 100, 31, 96, 74, false));
  for (short i = 0; i < 21; ++i) {
    const short column = i / 7, row = i % 7;
    c.push_back(hidden(frame(static_cast<WORD>(12415 + i), static_cast<short>(xCells + column * cxColumn),
                             static_cast<short>(yTop + row * cyCell), 26, 8)));
  }
  struct Density {
    WORD wLabel;
    const char16_t* pszText;
  };
  const Density kDensities[] = {
      {12406, u"低濃度\n[-3～3](&W):"}, {12409, u"中濃度\n[-3～3](&E):"}, {12412, u"高濃度\n[-3～3](&I):"}};
  short y = 33;
  for (const Density& d : kDensities) {
    c.push_back(text(d.wLabel, d.pszText, 205, y, 50, 16));
    c.push_back(edit(static_cast<WORD>(d.wLabel + 1), 258, static_cast<short>(y + 2), 24));
    c.push_back(upDown(static_cast<WORD>(d.wLabel + 2), 282, static_cast<short>(y + 2)));
    y = static_cast<short>(y + 22);
  }
  addOkCancelDefaultsHelp(c, cx, cy);
  if (variant == Variant::Older32) dropLabelColons(spec);
  return spec;
}

}  // namespace

void addGraphicsDialogs(Variant variant, std::vector<DialogSpec>& specs) {
  specs.push_back(graphicsPage(variant, 12200));
  specs.push_back(graphicsPage(variant, 12223));
  specs.push_back(imageQuality(Quality::RgbAndCmyk));
  specs.push_back(imageQuality(Quality::Rgb));
  specs.push_back(imageQuality(Quality::GammaOnly));
  specs.push_back(colorBalance(variant));
}

}  // namespace resgen::dlg
