// Templates of the document sheet's pages: Paper/Output in its three forms,
// Layout, and the fax page.
#include "model/res/dialogs.h"

namespace resgen::dlg {
namespace {

constexpr short kPageCx = 350;
constexpr short kPageCy = 260;

// ---- Paper/Output: rows of label and list on the right, pictures on the left.

constexpr const char16_t* kCaptionPaperOutput = u"用紙/出力";

constexpr WORD kIdStapleCombo = 10915;
constexpr WORD kIdPunchCombo = 10917;
constexpr WORD kIdLeadingEdgeLabel = 10940;
constexpr WORD kIdStatusButton = 10926;
constexpr WORD kIdMixSizeButton = 10924;
constexpr short kFinishingDropOlder = 100;

struct Label {
  WORD wId;
  const char16_t* pszText;
};
const Label kPaperLabels[] = {
    {10901, u"プリント種類(&Y):"}, {10906, u"原稿サイズ(&E):"}, {10908, u"用紙トレイ選択(&F):"},
    {10910, u"用紙種類(&T):"},     {10912, u"両面(&R):"},       {10934, u"カラーモード(&M):"},
    {10914, kTextStapleLabel},     {10916, u"パンチ(&P):"},     {10918, u"パンチ穴(&O):"},
    {10920, u"紙折り(&L):"},       {10922, u"排出先(&U):"},     {kIdLeadingEdgeLabel, u"手差し用紙の給紙方向(&F):"},
};
constexpr const char16_t* kTextLeadingEdgeOlder = u"手差し用紙の給紙方向(&I):";

const Label kPaperButtons[] = {
    {10903, u"設定(&X)..."},
    {10925, u"編集(&C)..."},
    {kIdMixSizeButton, u"サイズ混在ホチキス/パンチ設定(&Z)..."},
};
constexpr const char16_t* kTextStatus = u"プリンタの状態(&W)";
constexpr const char16_t* kTextStatusOlder = u"プリンタの状態(&W)...";

const char16_t* textOf(const Label* pTable, size_t count, WORD wId) {
  for (size_t i = 0; i < count; ++i)
    if (pTable[i].wId == wId) return pTable[i].pszText;
  return u"";
}

// A row: a label with its list, or (wLabel 0) a button right-aligned under
// the list it belongs to.
struct Row {
  WORD wLabel;
  WORD wControl;
};

struct Picture {
  WORD wId;
  short x, y, cx, cy;
  bool bClickable;
};
const Picture kPaperPictures[] = {
    {10904, 7, 7, 150, 107, false},   // the printer with its options
    {10905, 7, 118, 16, 16, true},    // the home-page link
    {10927, 7, 140, 40, 40, true},    // duplex
    {10933, 51, 140, 27, 27, true},   // colour mode
    {10936, 82, 140, 27, 27, true},   // job type
    {10941, 113, 140, 27, 27, true},  // bypass-tray feed direction
    {10928, 7, 184, 27, 27, true},    // staple
    {10929, 38, 184, 27, 27, true},   // punch
    {10930, 69, 184, 27, 27, true},   // fold
};
constexpr WORD kIdPictureFrame = 10942;

struct PaperForm {
  WORD wId;
  std::vector<Row> rows;
  std::vector<WORD> pictures;  // in template order; kIdPictureFrame frames the printer
};

constexpr short kRowLabelX = 162, kRowLabelCx = 96, kRowFieldX = 260, kRowFieldCx = 83, kRowHeight = 16;

DialogSpec paperOutput(Variant variant, const PaperForm& form) {
  DialogSpec spec = dialog(form.wId, kCaptionPaperOutput, kPageCx, kPageCy, kPageStyle);
  auto& c = spec.controls;
  short y = kMargin;
  for (const Row& row : form.rows) {
    if (row.wLabel == 0) {
      const short cxButton = row.wControl == kIdMixSizeButton ? 140 : 50;
      c.push_back(push(row.wControl, textOf(kPaperButtons, std::size(kPaperButtons), row.wControl),
                       static_cast<short>(kRowFieldX + kRowFieldCx - cxButton), y, cxButton));
    } else {
      const bool bFinishing = row.wControl == kIdStapleCombo || row.wControl == kIdPunchCombo;
      const short cyDrop = bFinishing && variant == Variant::Older32 ? kFinishingDropOlder : kComboDropHeight;
      c.push_back(text(row.wLabel, textOf(kPaperLabels, std::size(kPaperLabels), row.wLabel), kRowLabelX,
                       static_cast<short>(y + 2), kRowLabelCx));
      c.push_back(combo(row.wControl, kRowFieldX, y, kRowFieldCx, cyDrop));
    }
    y = static_cast<short>(y + kRowHeight);
  }
  const short yBottom = kPageCy - kMargin - kButtonHeight;
  c.push_back(
      push(kIdStatusButton, variant == Variant::Older32 ? kTextStatusOlder : kTextStatus, kRowLabelX, yBottom, 90));
  c.push_back(pageDefaults(kPageCx, kPageCy));
  for (WORD wId : form.pictures) {
    if (wId == kIdPictureFrame) {
      c.push_back(frame(kIdPictureFrame, 5, 5, 154, 111));
      continue;
    }
    for (const Picture& p : kPaperPictures)
      if (p.wId == wId) c.push_back(picture(p.wId, p.x, p.y, p.cx, p.cy, p.bClickable));
  }
  if (variant == Variant::Older32) {
    dropLabelColons(spec);
    if (ControlSpec* pLeadingEdge = findControl(spec, kIdLeadingEdgeLabel)) pLeadingEdge->text = kTextLeadingEdgeOlder;
  }
  return spec;
}

std::vector<Row> finishingRows() {
  return {{10901, 10902},          {0, 10903},
          {10906, 10907},          {0, 10925},
          {10908, 10909},          {10910, 10911},
          {10912, 10913},          {10934, 10935},
          {10914, kIdStapleCombo}, {10916, kIdPunchCombo},
          {10918, 10919},          {0, kIdMixSizeButton},
          {10920, 10921},          {10922, 10923}};
}

// ---- Layout

DialogSpec layout(Variant variant) {
  DialogSpec spec = dialog(11300, u"レイアウト", kPageCx, kPageCy, kPageStyle);
  auto& c = spec.controls;
  const bool bOlder = variant == Variant::Older32;
  constexpr short xField = 128, cxLabel = 118, cxField = 90;
  c.push_back(text(11301, u"まとめて1枚(&N) :", kMargin, 9, cxLabel));
  c.push_back(combo(11302, xField, 7, cxField));
  c.push_back(check(11303, u"枠線をつける(&T)", xField, 23, cxField));
  c.push_back(line(kIdSeparator, kMargin, 39, 211));
  c.push_back(text(11304, bOlder ? u"小冊子作成(&B):" : u"製本(&B):", kMargin, 49, cxLabel));
  c.push_back(combo(11305, xField, 47, cxField));
  c.push_back(
      text(11306, bOlder ? u"小冊子作成の出力用紙サイズ(&S):" : u"製本の出力用紙サイズ(&S):", kMargin, 65, cxLabel));
  c.push_back(combo(11307, xField, 63, cxField));
  c.push_back(text(11308, u"分冊(&V):", kMargin, 81, cxLabel));
  c.push_back(combo(11309, xField, 79, cxField));
  // The margin controls below the booklet lists; the 32-bit build keeps them closer.
  const short y = bOlder ? 97 : 130;
  c.push_back(check(11310, u"中とじしろをつける(&C)", kMargin, y, 211));
  c.push_back(text(11311, u"とじしろ幅[0～50mm](&M):", 19, static_cast<short>(y + 16), 106));
  c.push_back(edit(11312, xField, static_cast<short>(y + 14), 40));
  c.push_back(upDown(11313, xField + 40, static_cast<short>(y + 14)));
  c.push_back(text(11316, kTextMillimetres, xField + 54, static_cast<short>(y + 16), 20));
  c.push_back(picture(11315, 225, 7, 118, 118, false));
  c.push_back(push(11314, u"とじしろ(&G)...", kMargin, static_cast<short>(y + 36), 80));
  c.push_back(pageDefaults(kPageCx, kPageCy));
  return spec;
}

// ---- Fax (no user in this system)

DialogSpec fax() {
  DialogSpec spec = dialog(12500, u"Fax", kPageCx, kPageCy, kPageStyle);
  auto& c = spec.controls;
  c.push_back(groupBox(12501, u"送信画質", kMargin, 7, 336, 66));
  c.push_back(radio(12502, u"Normal - &100 x 200 dpi", 14, 20, 200, true));
  c.push_back(radio(12503, u"Fine - &200 x 200 dpi", 14, 33, 200, false));
  c.push_back(radio(12504, u"Superfine - &400 x 400 dpi", 14, 46, 200, false));
  c.push_back(radio(12505, u"Superfine &600 x 600 dpi", 14, 59, 200, false));
  c.push_back(startsGroup(groupBox(12506, u"送信レポート", kMargin, 79, 336, 53)));
  c.push_back(radio(12507, u"&Report Always", 14, 92, 200, true));
  c.push_back(radio(12508, u"Report On &Error", 14, 105, 200, false));
  c.push_back(radio(12509, u"&No Report", 14, 118, 200, false));
  c.push_back(startsGroup(push(12510, u"発信元記録(&H)", kMargin, 140, 80)));
  c.push_back(push(12511, u"宛先表(&b)", 93, 140, 80));
  c.push_back(pageDefaults(kPageCx, kPageCy));
  return spec;
}

}  // namespace

void addPaperOutputPages(Variant variant, std::vector<DialogSpec>& specs) {
  specs.push_back(paperOutput(variant, {10900, finishingRows(), {10904, 10905, 10927, 10933, 10928, 10929, 10930}}));
  specs.push_back(paperOutput(
      variant, {10937, finishingRows(), {10904, kIdPictureFrame, 10905, 10927, 10933, 10928, 10929, 10930, 10936}}));
  specs.push_back(paperOutput(variant, {10938,
                                        {{10901, 10902},
                                         {0, 10903},
                                         {10912, 10913},
                                         {10934, 10935},
                                         {10906, 10907},
                                         {0, 10925},
                                         {10908, 10909},
                                         {kIdLeadingEdgeLabel, 10939},
                                         {10910, 10911},
                                         {10922, 10923}},
                                        {10904, 10905, 10927, 10933, 10936, 10941}}));
  specs.push_back(layout(variant));
  if (variant == Variant::Newer64) specs.push_back(fax());
}

}  // namespace resgen::dlg
