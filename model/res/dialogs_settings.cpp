// Templates of the printer's settings: the Initial Settings page in its
// authentication and job-owner forms, the authentication settings and per-job
// input dialogs, and the mail-address dialog.
#include "model/res/dialogs.h"

namespace resgen::dlg {
namespace {

constexpr const char16_t* kCaptionInitialSettings = u"初期設定";
constexpr short kInitialCx = 250;
constexpr short kInitialCy = 225;

constexpr const char16_t* kTextAuthManage = u"認証管理する(&I)";
constexpr const char16_t* kTextAuthTool = u"認証管理ツールを使用する(&A)";
constexpr const char16_t* kTextAuthToolOlder = u"認証管理ツールを使用する(&C)";
constexpr const char16_t* kTextAuthMode = u"認証管理モード(&E):";
constexpr const char16_t* kTextAuthSettings = u"認証情報の設定(&T)...";
constexpr const char16_t* kTextSpeedFirst = u"印刷速度を優先する(&S)";
constexpr const char16_t* kTextSpeedNote =
    u"[印刷速度を優先する]は、特定のアプリケーションで印刷速度に問題がある場合チェックをオンにします。"
    u"オンにすると一部の機能が制限されます。通常はオフにして使用してください。";
constexpr const char16_t* kTextQueryPrinter = u"プリンタ本体から情報を取得(&G)";
constexpr const char16_t* kTextQueryPrinterOlder = u"プリンタ本体から情報を取得(&G)...";
constexpr const char16_t* kTextNetAddressGroup = u"ネットワークアドレス";
constexpr const char16_t* kTextNetAddressLabel = u"ネットワークアドレス:";

constexpr const char16_t* kTextUserId = u"User ID(&O):";
constexpr const char16_t* kTextPassword = u"パスワード(&N):";
constexpr const char16_t* kTextAccountId = u"Account ID(&I):";
constexpr const char16_t* kTextPin = u"暗証番号(&B):";

const char16_t* queryPrinterText(Variant variant) {
  return variant == Variant::Older32 ? kTextQueryPrinterOlder : kTextQueryPrinter;
}

// The print-speed check box and its explained note, from y on.
void addSpeedBlock(std::vector<ControlSpec>& c, short y) {
  c.push_back(check(10107, kTextSpeedFirst, kMargin, y, 236));
  c.push_back(groupBox(10108, u"", kMargin, static_cast<short>(y + 14), 236, 44));
  c.push_back(icon(kIdNoteIcon, kIconInformation, 14, static_cast<short>(y + 24)));
  c.push_back(text(10110, kTextSpeedNote, 28, static_cast<short>(y + 24), 208, 30));
}

// 10100 (authentication form) and 10115, which adds the communication button.
DialogSpec authInitialSettings64(WORD wId) {
  DialogSpec spec = dialog(wId, kCaptionInitialSettings, kInitialCx, kInitialCy, kPageStyle);
  auto& c = spec.controls;
  c.push_back(check(10118, kTextAuthManage, kMargin, 7, 236));
  c.push_back(check(10114, kTextAuthTool, kMargin, 21, 236));
  c.push_back(text(10102, kTextAuthMode, kMargin, 38, 90));
  c.push_back(combo(10103, 100, 36, 143));
  c.push_back(push(10104, kTextAuthSettings, 153, 54, 90));
  addSpeedBlock(c, 76);
  const bool bWithCommunication = wId == 10115;
  if (bWithCommunication) c.push_back(push(10113, kTextQueryPrinter, 113, 164, 130));
  c.push_back(edit(10112, 100, 146, 143, ES_READONLY));
  if (bWithCommunication)
    c.push_back(push(10116, u"プリンタと通信する(&P)", kMargin, 204, 100));
  else
    c.push_back(push(10113, kTextQueryPrinter, 113, 164, 130));
  c.push_back(pageDefaults(kInitialCx, kInitialCy));
  c.push_back(text(10117, kTextNetAddressLabel, kMargin, 148, 90));
  c.push_back(line(kIdSeparator, kMargin, 140, 236));
  c.push_back(line(kIdSeparator2, kMargin, 186, 236));
  return spec;
}

// The 32-bit build's authentication form: the tool box below the note, the
// address in a group box, no separators.
DialogSpec authInitialSettings32() {
  DialogSpec spec = dialog(10100, kCaptionInitialSettings, kInitialCx, kInitialCy, kPageStyle);
  auto& c = spec.controls;
  c.push_back(text(10102, kTextAuthMode, kMargin, 9, 90));
  c.push_back(combo(10103, 100, 7, 143));
  c.push_back(push(10104, kTextAuthSettings, 153, 25, 90));
  addSpeedBlock(c, 47);
  c.push_back(check(10114, kTextAuthToolOlder, kMargin, 111, 236));
  c.push_back(groupBox(10111, kTextNetAddressGroup, kMargin, 127, 236, 50));
  c.push_back(edit(10112, 14, 139, 222, ES_READONLY));
  c.push_back(push(10113, kTextQueryPrinterOlder, 106, 157, 130));
  c.push_back(pageDefaults(kInitialCx, kInitialCy));
  return spec;
}

DialogSpec ownerInitialSettings(Variant variant) {
  DialogSpec spec = dialog(10101, kCaptionInitialSettings, kInitialCx, kInitialCy, kPageStyle);
  auto& c = spec.controls;
  if (variant == Variant::Newer64) c.push_back(check(10118, kTextAuthManage, kMargin, 7, 236));
  c.push_back(text(10102, u"ジョブオーナーのモード設定(&E):", kMargin, 24, 110));
  c.push_back(combo(10103, 120, 22, 123));
  c.push_back(text(10203, u"ジョブオーナーの指定(&J):", kMargin, 42, 110));
  c.push_back(combo(10204, 120, 40, 123));
  c.push_back(text(10205, u"ジョブオーナー名(&U):", kMargin, 60, 110));
  c.push_back(edit(10206, 120, 58, 123));
  c.push_back(text(10207, u"暗証番号(&C):", kMargin, 78, 110));
  c.push_back(edit(10208, 120, 76, 123, ES_PASSWORD));
  addSpeedBlock(c, 96);
  c.push_back(groupBox(10111, kTextNetAddressGroup, kMargin, 158, 236, 36));
  c.push_back(edit(10112, 14, 172, 222, ES_READONLY));
  c.push_back(push(10113, queryPrinterText(variant), kMargin, 204, 130));
  c.push_back(pageDefaults(kInitialCx, kInitialCy));
  if (variant == Variant::Older32) dropLabelColons(spec);
  return spec;
}

// 10200: one choice between fixed values (the fields under the first radio)
// and asking at every job (the boxes under the second).
DialogSpec authSettings(Variant variant) {
  constexpr short cx = 227, cy = 247;
  DialogSpec spec = dialog(10200, u"認証情報の設定", cx, cy, kModalStyle);
  auto& c = spec.controls;
  constexpr short xLabel = 19, xField = 102, cxLabel = 80, cxField = 118;
  c.push_back(radio(10201, u"常に同じ認証情報を使用する(&L)", kMargin, 7, 213, true));
  c.push_back(text(10203, u"User IDの指定(&E):", xLabel, 24, cxLabel));
  c.push_back(combo(10204, xField, 22, cxField));
  c.push_back(text(10205, kTextUserId, xLabel, 40, cxLabel));
  c.push_back(edit(10206, xField, 38, cxField));
  c.push_back(text(10207, kTextPassword, xLabel, 56, cxLabel));
  c.push_back(edit(10208, xField, 54, cxField, ES_PASSWORD));
  c.push_back(text(10209, kTextAccountId, xLabel, 72, cxLabel));
  c.push_back(edit(10210, xField, 70, cxField));
  c.push_back(line(kIdSeparator, xLabel, 88, 201));
  c.push_back(text(10212, u"蓄積用ユーザーID(&S):", xLabel, 96, cxLabel));
  c.push_back(edit(10214, xField, 94, cxField));
  c.push_back(text(10211, kTextPin, xLabel, 112, cxLabel));
  c.push_back(edit(10213, xField, 110, cxField, ES_PASSWORD | ES_NUMBER));
  c.push_back(radio(10202, u"ジョブごとに認証の入力画面を表示する(&J)", kMargin, 130, 213, false));
  c.push_back(startsGroup(check(10215, u"前回入力した情報を表示する(&V)", xLabel, 144, 201)));
  c.push_back(check(10217, u"User IDをアスタリスク(***)で表示する(&U)", xLabel, 158, 201));
  c.push_back(check(10216, u"Account IDをアスタリスク(***)で表示する(&T)", xLabel, 172, 201));
  addOkCancelDefaultsHelp(c, cx, cy);
  if (variant == Variant::Older32) dropLabelColons(spec);
  return spec;
}

// 10300: the authentication set and the storage set share one place; the
// dialog shows the set of the current mode, the authentication set at first.
DialogSpec authInput(Variant variant) {
  constexpr short cx = 227, cy = 125;
  DialogSpec spec = dialog(10300, u"認証情報の入力", cx, cy, kModalStyle);
  auto& c = spec.controls;
  constexpr short xField = 90, cxLabel = 80, cxField = 130;
  c.push_back(radio(10301, u"認証用IDを指定する(&C)", kMargin, 7, 100, true));
  c.push_back(radio(10302, u"蓄積用IDを指定する(&S)", 113, 7, 107, false));
  c.push_back(startsGroup(line(kIdSeparator, kMargin, 21, 213)));
  c.push_back(text(10205, kTextUserId, kMargin, 30, cxLabel));
  c.push_back(edit(10303, xField, 28, cxField));
  c.push_back(text(10207, kTextPassword, kMargin, 46, cxLabel));
  c.push_back(edit(10208, xField, 44, cxField, ES_PASSWORD));
  c.push_back(text(10209, kTextAccountId, kMargin, 62, cxLabel));
  c.push_back(edit(10210, xField, 60, cxField));
  c.push_back(hidden(text(10212, u"蓄積用ユーザーID(&O):", kMargin, 30, cxLabel)));
  c.push_back(hidden(edit(10214, xField, 28, cxField)));
  c.push_back(hidden(text(10211, kTextPin, kMargin, 46, cxLabel)));
  c.push_back(hidden(edit(10213, xField, 44, cxField, ES_PASSWORD | ES_NUMBER)));
  addButtonRow(c, cx, cy, {kIdOk, kIdCancel, kIdHelp});
  if (variant == Variant::Older32) dropLabelColons(spec);
  return spec;
}

DialogSpec mailNotify() {
  constexpr short cx = 226, cy = 69;
  DialogSpec spec = dialog(10500, u"ジョブ終了をメールで通知", cx, cy, kModalStyle);
  spec.controls.push_back(text(10501, u"メールアドレス(&R):", kMargin, 9, 70));
  spec.controls.push_back(edit(10502, 80, 7, 139));
  addOkCancelDefaultsHelp(spec.controls, cx, cy);
  return spec;
}

}  // namespace

void addSettingsDialogs(Variant variant, std::vector<DialogSpec>& specs) {
  specs.push_back(variant == Variant::Older32 ? authInitialSettings32() : authInitialSettings64(10100));
  specs.push_back(ownerInitialSettings(variant));
  if (variant == Variant::Newer64) specs.push_back(authInitialSettings64(10115));
  specs.push_back(authSettings(variant));
  specs.push_back(authInput(variant));
  specs.push_back(mailNotify());
}

}  // namespace resgen::dlg
