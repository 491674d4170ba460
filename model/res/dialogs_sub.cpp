// Templates of the sub-dialogs that the pages open (custom page size, stored
// jobs, mixed-size finishing, binding margin, conflicts) and of the about and
// version details boxes.
#include "model/res/dialogs.h"

namespace resgen::dlg {
namespace {

constexpr short kSubCx = 226;

DialogSpec customPageSize(Variant variant) {
  constexpr short cy = 115;
  DialogSpec spec = dialog(10400, u"PostScript カスタムページサイズの定義", kSubCx, cy, kModalStyle);
  auto& c = spec.controls;
  c.push_back(groupBox(10401, u"カスタムページサイズの設定", kMargin, 7, 212, 44));
  c.push_back(text(10402, u"短辺[xx.xx～xxx.xxmm](&W):", 14, 20, 110));
  c.push_back(edit(10403, 127, 18, 60));
  c.push_back(text(10404, kTextMillimetres, 191, 20, 20));
  c.push_back(text(10405, u"長辺[xxx.xx～xxx.xxmm](&E):", 14, 35, 110));
  c.push_back(edit(10406, 127, 33, 60));
  c.push_back(text(10407, kTextMillimetres, 191, 35, 20));
  c.push_back(groupBox(10408, u"単位", kMargin, 55, 212, 26));
  c.push_back(radio(10409, u"ミリ(&M)", 14, 67, 60, true));
  c.push_back(radio(10410, u"インチ(&I)", 80, 67, 60, false));
  c.push_back(radio(10411, u"ポイント(&P)", 146, 67, 66, false));
  addOkCancelDefaultsHelp(c, kSubCx, cy);
  if (variant == Variant::Older32) dropLabelColons(spec);
  return spec;
}

DialogSpec about() {
  constexpr short cx = 185, cy = 203;
  DialogSpec spec = dialog(10600, u"バージョン情報", cx, cy, kModalStyle);
  auto& c = spec.controls;
  c.push_back(text(10603, u"Logo", kMargin, 7, 171, 36));
  c.push_back(text(10601, u"name", kMargin, 48, 171, 20, SS_CENTER));
  c.push_back(text(10602, u"ver", kMargin, 72, 171, 72));
  c.push_back(push(10604, u"Tevraホームページ(&W)", kMargin, 150, 100));
  c.push_back(line(kIdSeparator, kMargin, 172, 171));
  c.push_back(push(10606, u"詳細表示(&S)", kMargin, 182, 60));
  c.push_back(defaultPush(kIdOk, kTextOk, cx - kMargin - kButtonWidth, 182));
  return spec;
}

// The details box lists the driver's files in columns: a fixed-pitch face.
DialogSpec versionDetails(Variant variant) {
  const short cx = variant == Variant::Older32 ? 250 : 280;
  constexpr short cy = 201;
  DialogSpec spec = dialog(10700, u"バージョン詳細情報", cx, cy, kModalStyle, kFontFixed);
  auto& c = spec.controls;
  c.push_back(
      defaultPush(kIdOk, kTextOk, static_cast<short>(cx - kMargin - kButtonWidth), cy - kMargin - kButtonHeight));
  c.push_back(text(10702, u"構成ファイル情報", kMargin, 7, 120));
  c.push_back(listBox(10701, kMargin, 19, static_cast<short>(cx - 2 * kMargin), 152, LBS_USETABSTOPS));
  return spec;
}

// ---- stored jobs: fields, a separator, the document name, and a framed note.

constexpr const char16_t* kTextStoredUserId = u"ユーザーID(&I):";
constexpr const char16_t* kTextSpecifyDocName = u"蓄積する文書名(&N):";
constexpr const char16_t* kTextDocName = u"文書名(&F):";
constexpr short kStoredLabelCx = 80, kStoredFieldX = 90, kStoredFieldCx = 129;

enum class StoredJob { Secure, Sample, Delayed };

DialogSpec storedJob(Variant variant, StoredJob kind) {
  const short cy = kind == StoredJob::Secure ? 219 : 190;
  DialogSpec spec;
  std::u16string note;
  switch (kind) {
    case StoredJob::Secure:
      spec = dialog(11100, u"セキュリティープリント", kSubCx, cy, kModalStyle);
      note =
          u"ドライバから印刷指示したあと、本体操作パネルの[ジョブ確認(通信中止)]ボタンを押し、"
          u"暗証番号を入力してプリントを開始してください。";
      break;
    case StoredJob::Sample:
      spec = dialog(11101, u"サンプルプリント", kSubCx, cy, kModalStyle);
      // The two builds word only the note's first sentence differently.
      note = std::u16string(variant == Variant::Older32 ? u"複数部数のプリントのうち、1部のみ出力します。"
                                                        : u"指定された部数のうち、はじめに1部のみ出力します。") +
             u"残りのプリントを出力するには、本体操作パネルの[ジョブ確認(通信中止)]ボタンを押してください。";
      break;
    case StoredJob::Delayed:
      spec = dialog(11102, u"時刻指定プリント", kSubCx, cy, kModalStyle);
      note =
          u"指定した時間に印刷を開始します。ドライバから印刷指示したあとに時刻指定を取り消したい場合や、"
          u"開始時刻を待たずに印刷したい場合は、本体操作パネルの[ジョブ確認(通信中止)]ボタンを押してください。";
      break;
  }
  auto& c = spec.controls;
  short y = kMargin;
  auto addRow = [&](WORD wLabel, const char16_t* pszLabel, ControlSpec field) {
    c.push_back(text(wLabel, pszLabel, kMargin, static_cast<short>(y + 2), kStoredLabelCx));
    field.y = y;
    c.push_back(std::move(field));
    y = static_cast<short>(y + 16);
  };
  if (kind == StoredJob::Delayed) {
    addRow(11111, u"印刷開始時刻(&T):", timePicker(11112, u"DateTimePicker1", kStoredFieldX, 0, 60));
  } else {
    addRow(11103, kTextStoredUserId, edit(11104, kStoredFieldX, 0, kStoredFieldCx));
    if (kind == StoredJob::Secure)
      addRow(11105, u"暗証番号(&W):", edit(11106, kStoredFieldX, 0, kStoredFieldCx, ES_PASSWORD | ES_NUMBER));
  }
  c.push_back(line(kIdSeparator, kMargin, static_cast<short>(y + 4), 212));
  y = static_cast<short>(y + 12);
  addRow(11107, kTextSpecifyDocName, combo(11108, kStoredFieldX, 0, kStoredFieldCx));
  addRow(11109, kTextDocName, edit(11110, kStoredFieldX, 0, kStoredFieldCx));
  const short yFrame = static_cast<short>(y + 4);
  const short cyFrame = static_cast<short>(cy - kMargin - kButtonHeight - 7 - yFrame);
  c.push_back(frame(10931, kMargin, yFrame, 212, cyFrame));
  c.push_back(icon(kIdNoteIcon, kIconInformation, 14, static_cast<short>(yFrame + 8)));
  c.push_back(text(10932, note, 28, static_cast<short>(yFrame + 8), 184, static_cast<short>(cyFrame - 14)));
  addOkCancelDefaultsHelp(c, kSubCx, cy);
  return spec;
}

// ---- mixed-size finishing: the finishing lists, then the first page and the
// mixed pages in group boxes beside their picture, and a framed note.

DialogSpec mixSize() {
  constexpr short cx = 284, cy = 271;
  DialogSpec spec = dialog(11200, u"サイズ混在ホチキス/パンチ設定", cx, cy, kModalStyle);
  auto& c = spec.controls;
  constexpr short xField = 80, cxTop = 120, cxInner = 113, cxLabel = 70, cxInnerLabel = 63;
  c.push_back(text(11203, kTextStapleLabel, kMargin, 9, cxLabel));
  c.push_back(combo(11204, xField, 7, cxTop));
  c.push_back(text(11205, u"パンチ(&C):", kMargin, 25, cxLabel));
  c.push_back(combo(11206, xField, 23, cxTop));
  c.push_back(text(11207, u"パンチ穴(&L):", kMargin, 41, cxLabel));
  c.push_back(combo(11208, xField, 39, cxTop));
  c.push_back(check(11209, u"紙折りする[Z折り](&Z)", kMargin, 57, 193));
  c.push_back(text(11201, u"原稿180°回転(&G):", kMargin, 73, cxLabel));
  c.push_back(combo(11202, xField, 71, cxTop));
  c.push_back(groupBox(11210, u"先頭のページ", kMargin, 89, 193, 46));
  c.push_back(text(11211, u"原稿サイズ(&P):", 14, 103, cxInnerLabel));
  c.push_back(combo(11212, xField, 101, cxInner));
  c.push_back(text(11213, u"原稿の向き(&O):", 14, 119, cxInnerLabel));
  c.push_back(combo(11214, xField, 117, cxInner));
  c.push_back(groupBox(11215, u"混在するページ", kMargin, 139, 193, 46));
  c.push_back(text(11216, u"原稿サイズ:", 14, 153, cxInnerLabel));
  c.push_back(edit(11217, xField, 151, cxInner, ES_READONLY));
  c.push_back(text(11218, u"原稿の向き(&M):", 14, 169, cxInnerLabel));
  c.push_back(combo(11219, xField, 167, cxInner));
  c.push_back(frame(11220, kMargin, 190, 270, 52));
  c.push_back(picture(11221, 210, 95, 66, 80, false));
  c.push_back(text(11222,
                   u"異なる2種類の原稿サイズにホチキスあるいはパンチすることができます。"
                   u"先頭のページサイズを指定すると、組み合わせできるサイズは自動的に決定します。\n"
                   u"プリンタ本体の用紙トレイに指定したサイズがあるか確認の上、設定してください。",
                   14, 196, 256, 40));
  addOkCancelDefaultsHelp(c, cx, cy);
  return spec;
}

DialogSpec bindMargin() {
  constexpr short cy = 127, xField = 100, cxLabel = 90;
  DialogSpec spec = dialog(11500, u"とじしろ", kSubCx, cy, kModalStyle);
  auto& c = spec.controls;
  c.push_back(text(11501, u"位置(&P) :", kMargin, 9, cxLabel));
  c.push_back(combo(11502, xField, 7, 119));
  c.push_back(text(11503, u"おもて[0～50mm](&O) :", kMargin, 27, cxLabel));
  c.push_back(edit(11504, xField, 25, 40));
  c.push_back(upDown(11505, xField + 40, 25));
  c.push_back(text(11509, kTextMillimetres, xField + 54, 27, 20));
  c.push_back(text(11506, u"うら[0～50mm](&R) :", kMargin, 45, cxLabel));
  c.push_back(edit(11507, xField, 43, 40));
  c.push_back(upDown(11508, xField + 40, 43));
  c.push_back(text(11510, kTextMillimetres, xField + 54, 45, 20));
  addOkCancelDefaultsHelp(c, kSubCx, cy);
  return spec;
}

// No user in this system; the warning mark is the system's icon.
DialogSpec conflicts() {
  constexpr short cx = 239, cy = 121;
  constexpr WORD kSystemWarningIcon = 32515;
  DialogSpec spec = dialog(11900, u"互換性のない印刷設定", cx, cy, kModalStyle);
  auto& c = spec.controls;
  c.push_back(icon(11901, kSystemWarningIcon, kMargin, 7));
  c.push_back(text(11902, u"競合している設定があります:", 34, 9, 198));
  c.push_back(text(11903, u"以下は競合している設定の 1 つです:", 34, 25, 198));
  c.push_back(text(11904, u"Feature Name1 : Option Name", 44, 39, 188));
  c.push_back(text(11905, u"Feature Name2 : Option Name", 44, 51, 188));
  c.push_back(radio(11906, u"すべての競合を自動的に解決する", 34, 67, 198, true));
  c.push_back(radio(11907, u"競合を自分で解決する", 34, 81, 198, false));
  addButtonRow(c, cx, cy, {kIdOk});
  return spec;
}

}  // namespace

void addSubDialogs(Variant variant, std::vector<DialogSpec>& specs) {
  specs.push_back(customPageSize(variant));
  specs.push_back(about());
  specs.push_back(versionDetails(variant));
  specs.push_back(storedJob(variant, StoredJob::Secure));
  specs.push_back(storedJob(variant, StoredJob::Sample));
  specs.push_back(storedJob(variant, StoredJob::Delayed));
  specs.push_back(mixSize());
  specs.push_back(bindMargin());
  specs.push_back(conflicts());
}

}  // namespace resgen::dlg
