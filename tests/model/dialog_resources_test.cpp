// The model library's dialog templates, in both builds: what the user
// interface finds when it loads them from the module.
#include <gtest/gtest.h>
#include <sim/modules.h>
#include <sim/resources.h>
#include <windows.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fresh_machine.h"

namespace {

struct Build {
  const char* builtPath;
  bool older32;
};
const Build kBuilds[] = {{"kalpdrvj.fpl", false}, {"w32x86/kalpdrvj.fpl", true}};

constexpr WORD kJapanese = 1041;
const char16_t* const kFont = u"ＭＳ Ｐゴシック";
const char16_t* const kFixedFont = u"ＭＳ ゴシック";

// What a control is, in the words of the templates' lists: the class, and for
// buttons and statics the role their style gives them.
std::string kindOf(const sim::DialogItem& item) {
  auto is = [&](const char16_t* name) { return item.windowClass == name; };
  if (is(u"Button")) {
    switch (item.style & BS_TYPEMASK) {
      case BS_PUSHBUTTON:
      case BS_DEFPUSHBUTTON: return "push";
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX: return "check";
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON: return "radio";
      case BS_GROUPBOX: return "group";
      default: return "button?";
    }
  }
  if (is(u"Static")) {
    switch (item.style & SS_TYPEMASK) {
      case SS_ICON: return "icon";
      case SS_BITMAP: return "bitmap";
      case SS_ETCHEDHORZ: return "line";
      case SS_ETCHEDFRAME: return "frame";
      default: return "static";
    }
  }
  if (is(u"Edit")) return "edit";
  if (is(u"ComboBox")) return "combo";
  if (is(u"ListBox")) return "list";
  if (is(UPDOWN_CLASSW)) return "updown";
  if (is(TRACKBAR_CLASSW)) return "trackbar";
  if (is(DATETIMEPICK_CLASSW)) return "datetime";
  return "unknown";
}

std::string controlsOf(const sim::DialogTemplate& dialog) {
  std::string out;
  for (const sim::DialogItem& item : dialog.items) {
    if (!out.empty()) out += ' ';
    out += std::to_string(item.id) + ' ' + kindOf(item);
  }
  return out;
}

// "12415..12417 frame" stands for "12415 frame 12416 frame 12417 frame".
std::string expandRanges(const std::string& list) {
  std::istringstream in(list);
  std::string id, kind, out;
  while (in >> id >> kind) {
    size_t dots = id.find("..");
    unsigned first = std::stoul(id.substr(0, dots));
    unsigned last = dots == std::string::npos ? first : std::stoul(id.substr(dots + 2));
    for (unsigned i = first; i <= last; ++i) {
      if (!out.empty()) out += ' ';
      out += std::to_string(i) + ' ' + kind;
    }
  }
  return out;
}

const std::string kFourButtons = " 10000 push 10001 push 10002 push 10003 push";
const std::string kPaperRows =
    "10901 static 10902 combo 10903 push 10906 static 10907 combo 10925 push 10908 static 10909 combo "
    "10910 static 10911 combo 10912 static 10913 combo 10934 static 10935 combo 10914 static 10915 combo "
    "10916 static 10917 combo 10918 static 10919 combo 10924 push 10920 static 10921 combo 10922 static 10923 combo "
    "10926 push 10002 push";
const std::string kStoredJobTail =
    " 10004 line 11107 static 11108 combo 11109 static 11110 edit 10931 frame 10109 icon 10932 static" + kFourButtons;
const std::string kSpeedNote = " 10107 check 10108 group 10109 icon 10110 static";
const std::string kOwnerFields =
    "10102 static 10103 combo 10203 static 10204 combo 10205 static 10206 edit 10207 static 10208 edit" + kSpeedNote +
    " 10111 group 10112 edit 10113 push 10002 push";
const std::string kRgbRows =
    "12301 static 12210 static 12302 combo 12303 static 12304 combo 12305 static 12306 combo 12307 static 12308 combo";
const std::string kGraphicsLists =
    " 12208 static 12209 list 12210 static 12211 list 12212 static 12213 list 12214 static 12215 combo";

enum Builds { kBoth, kNewerOnly };

struct TemplateCase {
  WORD id;
  const char16_t* caption;
  short cx, cy;
  short cxOlder;  // 0: as cx
  const char16_t* font;
  Builds builds;
  std::string controls;
  std::string controlsOlder;  // empty: as controls
};

const TemplateCase kTemplates[] = {
    {10100, u"初期設定", 250, 225, 0, kFont, kBoth,
     "10118 check 10114 check 10102 static 10103 combo 10104 push" + kSpeedNote +
         " 10112 edit 10113 push 10002 push 10117 static 10004 line 10007 line",
     "10102 static 10103 combo 10104 push" + kSpeedNote + " 10114 check 10111 group 10112 edit 10113 push 10002 push"},
    {10101, u"初期設定", 250, 225, 0, kFont, kBoth, "10118 check " + kOwnerFields, kOwnerFields},
    {10115, u"初期設定", 250, 225, 0, kFont, kNewerOnly,
     "10118 check 10114 check 10102 static 10103 combo 10104 push" + kSpeedNote +
         " 10113 push 10112 edit 10116 push 10002 push 10117 static 10004 line 10007 line",
     ""},
    {10200, u"認証情報の設定", 227, 247, 0, kFont, kBoth,
     "10201 radio 10203 static 10204 combo 10205 static 10206 edit 10207 static 10208 edit 10209 static 10210 edit "
     "10004 line 10212 static 10214 edit 10211 static 10213 edit 10202 radio 10215 check 10217 check 10216 check" +
         kFourButtons,
     ""},
    {10300, u"認証情報の入力", 227, 125, 0, kFont, kBoth,
     "10301 radio 10302 radio 10004 line 10205 static 10303 edit 10207 static 10208 edit 10209 static 10210 edit "
     "10212 static 10214 edit 10211 static 10213 edit 10000 push 10001 push 10003 push",
     ""},
    {10400, u"PostScript カスタムページサイズの定義", 226, 115, 0, kFont, kBoth,
     "10401 group 10402 static 10403 edit 10404 static 10405 static 10406 edit 10407 static 10408 group "
     "10409 radio 10410 radio 10411 radio" +
         kFourButtons,
     ""},
    {10500, u"ジョブ終了をメールで通知", 226, 69, 0, kFont, kBoth, "10501 static 10502 edit" + kFourButtons, ""},
    {10600, u"バージョン情報", 185, 203, 0, kFont, kBoth,
     "10603 static 10601 static 10602 static 10604 push 10004 line 10606 push 10000 push", ""},
    {10700, u"バージョン詳細情報", 280, 201, 250, kFixedFont, kBoth, "10000 push 10702 static 10701 list", ""},
    {10900, u"用紙/出力", 350, 260, 0, kFont, kBoth,
     kPaperRows + " 10904 static 10905 static 10927 static 10933 static 10928 static 10929 static 10930 static", ""},
    {10937, u"用紙/出力", 350, 260, 0, kFont, kBoth,
     kPaperRows +
         " 10904 static 10942 frame 10905 static 10927 static 10933 static 10928 static 10929 static 10930 static "
         "10936 static",
     ""},
    {10938, u"用紙/出力", 350, 260, 0, kFont, kBoth,
     "10901 static 10902 combo 10903 push 10912 static 10913 combo 10934 static 10935 combo 10906 static 10907 combo "
     "10925 push 10908 static 10909 combo 10940 static 10939 combo 10910 static 10911 combo 10922 static 10923 combo "
     "10926 push 10002 push 10904 static 10905 static 10927 static 10933 static 10936 static 10941 static",
     ""},
    {11100, u"セキュリティープリント", 226, 219, 0, kFont, kBoth,
     "11103 static 11104 edit 11105 static 11106 edit" + kStoredJobTail, ""},
    {11101, u"サンプルプリント", 226, 190, 0, kFont, kBoth, "11103 static 11104 edit" + kStoredJobTail, ""},
    {11102, u"時刻指定プリント", 226, 190, 0, kFont, kBoth, "11111 static 11112 datetime" + kStoredJobTail, ""},
    {11200, u"サイズ混在ホチキス/パンチ設定", 284, 271, 0, kFont, kBoth,
     "11203 static 11204 combo 11205 static 11206 combo 11207 static 11208 combo 11209 check 11201 static 11202 combo "
     "11210 group 11211 static 11212 combo 11213 static 11214 combo 11215 group 11216 static 11217 edit "
     "11218 static 11219 combo 11220 frame 11221 static 11222 static" +
         kFourButtons,
     ""},
    {11300, u"レイアウト", 350, 260, 0, kFont, kBoth,
     "11301 static 11302 combo 11303 check 10004 line 11304 static 11305 combo 11306 static 11307 combo 11308 static "
     "11309 combo 11310 check 11311 static 11312 edit 11313 updown 11316 static 11315 static 11314 push 10002 push",
     ""},
    {11500, u"とじしろ", 226, 127, 0, kFont, kBoth,
     "11501 static 11502 combo 11503 static 11504 edit 11505 updown 11509 static 11506 static 11507 edit "
     "11508 updown 11510 static" +
         kFourButtons,
     ""},
    {11900, u"互換性のない印刷設定", 239, 121, 0, kFont, kBoth,
     "11901 icon 11902 static 11903 static 11904 static 11905 static 11906 radio 11907 radio 10000 push", ""},
    {12200, u"グラフィックス", 350, 260, 0, kFont, kBoth,
     "12201 static 12202 static 12203 combo 12204 static 12205 combo 10004 line 12206 radio 12207 radio 12216 push" +
         kGraphicsLists + " 12217 push 10002 push",
     ""},
    {12223, u"グラフィックス", 350, 260, 0, kFont, kBoth,
     "12201 static 12202 static 12203 combo 12204 static 12224 edit 12225 updown 12226 trackbar 12227 static "
     "12228 static 12229 static 12230 bitmap 10004 line 12206 radio 12207 radio 12216 push" +
         kGraphicsLists + " 12231 push 12217 push 10002 push",
     ""},
    {12300, u"画質調整", 275, 151, 0, kFont, kBoth,
     kRgbRows + " 10004 line 12309 static 12212 static 12310 combo 12311 static 12312 combo" + kFourButtons, ""},
    {12315, u"画質調整", 275, 100, 0, kFont, kBoth, kRgbRows + kFourButtons, ""},
    {12316, u"画質調整", 230, 76, 0, kFont, kBoth, "12301 static 12305 static 12306 combo" + kFourButtons, ""},
    {12400, u"カラーバランス", 300, 183, 0, kFont, kBoth,
     "12401 check 12402 static 12403 list 12436..12442 static 12405 static 12415..12435 frame "
     "12406 static 12407 edit 12408 updown 12409 static 12410 edit 12411 updown 12412 static 12413 edit 12414 updown" +
         kFourButtons,
     ""},
    {12500, u"Fax", 350, 260, 0, kFont, kNewerOnly,
     "12501 group 12502 radio 12503 radio 12504 radio 12505 radio 12506 group 12507 radio 12508 radio 12509 radio "
     "12510 push 12511 push 10002 push",
     ""},
};

class DialogTemplates : public ::testing::TestWithParam<Build> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim::installModule(GetParam().builtPath, u"C:\\Model\\"));
    module = LoadLibraryW(u"C:\\Model\\kalpdrvj.fpl");
    ASSERT_NE(module, nullptr);
  }
  void TearDown() override {
    if (module) FreeLibrary(module);
  }
  bool older32() const { return GetParam().older32; }
  bool inBuild(const TemplateCase& c) const { return c.builds == kBoth || !older32(); }
  // The template as the Japanese resource; empty when the module lacks it.
  bool read(WORD id, sim::DialogTemplate& dialog) const {
    return sim::readDialogTemplate(module, id, dialog, kJapanese);
  }
  const sim::DialogItem* item(const sim::DialogTemplate& dialog, DWORD id) const {
    for (const sim::DialogItem& i : dialog.items)
      if (i.id == id) return &i;
    return nullptr;
  }

  FreshMachine machine;
  HMODULE module = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Builds, DialogTemplates, ::testing::ValuesIn(kBuilds),
                         [](const auto& info) { return info.param.older32 ? "Older32" : "Newer64"; });

TEST_P(DialogTemplates, EachTemplateHasItsCaptionSizeFontAndControls) {
  for (const TemplateCase& c : kTemplates) {
    SCOPED_TRACE(c.id);
    sim::DialogTemplate dialog;
    if (!inBuild(c)) {
      EXPECT_FALSE(read(c.id, dialog));
      continue;
    }
    ASSERT_TRUE(read(c.id, dialog));
    EXPECT_EQ(dialog.caption, c.caption);
    EXPECT_EQ(dialog.cx, older32() && c.cxOlder ? c.cxOlder : c.cx);
    EXPECT_EQ(dialog.cy, c.cy);
    EXPECT_EQ(dialog.font, c.font);
    EXPECT_EQ(dialog.pointSize, 9);
    EXPECT_TRUE(dialog.style & DS_SETFONT);
    const std::string& expected = older32() && !c.controlsOlder.empty() ? c.controlsOlder : c.controls;
    EXPECT_EQ(controlsOf(dialog), expandRanges(expected));
  }
}

// A combo box's drop-down may reach past the dialog; its closed field may not.
TEST_P(DialogTemplates, EveryControlLiesInsideItsDialogOnceEach) {
  constexpr short kComboClosed = 14;
  for (const TemplateCase& c : kTemplates) {
    if (!inBuild(c)) continue;
    SCOPED_TRACE(c.id);
    sim::DialogTemplate dialog;
    ASSERT_TRUE(read(c.id, dialog));
    std::set<DWORD> ids;
    for (const sim::DialogItem& i : dialog.items) {
      const short cy = kindOf(i) == "combo" ? std::min(i.cy, kComboClosed) : i.cy;
      EXPECT_TRUE(i.x >= 0 && i.y >= 0 && i.x + i.cx <= dialog.cx && i.y + cy <= dialog.cy) << i.id;
      EXPECT_TRUE(ids.insert(i.id).second) << i.id;
      EXPECT_TRUE(i.style & WS_CHILD) << i.id;
    }
  }
}

TEST_P(DialogTemplates, TextsOfTheBuild) {
  struct Case {
    WORD dialog;
    DWORD control;
    const char16_t* newer;  // nullptr: no such control
    const char16_t* older;
  };
  const char16_t* const kSpeedNoteText =
      u"[印刷速度を優先する]は、特定のアプリケーションで印刷速度に問題がある場合チェックをオンにします。"
      u"オンにすると一部の機能が制限されます。通常はオフにして使用してください。";
  const char16_t* const kQuery = u"プリンタ本体から情報を取得(&G)";
  const char16_t* const kQueryOlder = u"プリンタ本体から情報を取得(&G)...";
  const Case kCases[] = {
      {10100, 10110, kSpeedNoteText, kSpeedNoteText},
      {10101, 10110, kSpeedNoteText, kSpeedNoteText},
      {10100, 10114, u"認証管理ツールを使用する(&A)", u"認証管理ツールを使用する(&C)"},
      {10100, 10111, nullptr, u"ネットワークアドレス"},
      {10100, 10117, u"ネットワークアドレス:", nullptr},
      {10100, 10118, u"認証管理する(&I)", nullptr},
      {10101, 10118, u"認証管理する(&I)", nullptr},
      {10100, 10113, kQuery, kQueryOlder},
      {10101, 10113, kQuery, kQueryOlder},
      {10101, 10111, u"ネットワークアドレス", u"ネットワークアドレス"},
      {10101, 10102, u"ジョブオーナーのモード設定(&E):", u"ジョブオーナーのモード設定(&E)"},
      {10200, 10203, u"User IDの指定(&E):", u"User IDの指定(&E)"},
      {10200, 10217, u"User IDをアスタリスク(***)で表示する(&U)", u"User IDをアスタリスク(***)で表示する(&U)"},
      {10300, 10212, u"蓄積用ユーザーID(&O):", u"蓄積用ユーザーID(&O)"},
      {10400, 10402, u"短辺[xx.xx～xxx.xxmm](&W):", u"短辺[xx.xx～xxx.xxmm](&W)"},
      {10900, 10901, u"プリント種類(&Y):", u"プリント種類(&Y)"},
      {10900, 10926, u"プリンタの状態(&W)", u"プリンタの状態(&W)..."},
      {10937, 10926, u"プリンタの状態(&W)", u"プリンタの状態(&W)..."},
      {10938, 10926, u"プリンタの状態(&W)", u"プリンタの状態(&W)..."},
      {10938, 10940, u"手差し用紙の給紙方向(&F):", u"手差し用紙の給紙方向(&I):"},
      {12223, 12204, u"明るさ調整(&T):", u"明るさ調整(&T)"},
      {12300, 12210, u"RGB色補正(&G):", u"RGB色補正(&G):"},
      {12400, 12406, u"低濃度\n[-3～3](&W):", u"低濃度\n[-3～3](&W)"},
      {11300, 11301, u"まとめて1枚(&N) :", u"まとめて1枚(&N) :"},
      {11300, 11304, u"製本(&B):", u"小冊子作成(&B):"},
      {11300, 11306, u"製本の出力用紙サイズ(&S):", u"小冊子作成の出力用紙サイズ(&S):"},
      {11100, 10932,
       u"ドライバから印刷指示したあと、本体操作パネルの[ジョブ確認(通信中止)]"
       u"ボタンを押し、暗証番号を入力してプリントを開始してください。",
       u"ドライバから印刷指示したあと、本体操作パネルの[ジョブ確認(通信中止)]"
       u"ボタンを押し、暗証番号を入力してプリントを開始してください。"},
      {11101, 10932,
       u"指定された部数のうち、はじめに1部のみ出力します。残りのプリントを出力するには、本体操作パネルの[ジョブ確認("
       u"通信中止)]ボタンを押してください。",
       u"複数部数のプリントのうち、1部のみ出力します。残りのプリントを出力するには、本体操作パネルの[ジョブ確認("
       u"通信中止)]ボタンを押してください。"},
      {11102, 10932,
       u"指定した時間に印刷を開始します。ドライバから印刷指示したあとに時刻指定を取り消したい場合や、開始時刻を待たずに"
       u"印刷したい場合は、本体操作パネルの[ジョブ確認(通信中止)]ボタンを押してください。",
       u"指定した時間に印刷を開始します。ドライバから印刷指示したあとに時刻指定を取り消したい場合や、開始時刻を待たずに"
       u"印刷したい場合は、本体操作パネルの[ジョブ確認(通信中止)]ボタンを押してください。"},
      {11200, 11222,
       u"異なる2種類の原稿サイズにホチキスあるいはパンチすることができます。先頭のページサイズを指定すると、組み合わせ"
       u"できるサイズは自動的に決定します。\n"
       u"プリンタ本体の用紙トレイに指定したサイズがあるか確認の上、設定してください。",
       u"異なる2種類の原稿サイズにホチキスあるいはパンチすることができます。先頭のページサイズを指定すると、組み合わせ"
       u"できるサイズは自動的に決定します。\n"
       u"プリンタ本体の用紙トレイに指定したサイズがあるか確認の上、設定してください。"},
      {11102, 11112, u"DateTimePicker1", u"DateTimePicker1"},
      {10600, 10604, u"Tevraホームページ(&W)", u"Tevraホームページ(&W)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.dialog << "/" << c.control);
    sim::DialogTemplate dialog;
    ASSERT_TRUE(read(c.dialog, dialog));
    const char16_t* expected = older32() ? c.older : c.newer;
    const sim::DialogItem* found = item(dialog, c.control);
    if (!expected) {
      EXPECT_EQ(found, nullptr);
      continue;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->text, expected);
  }
}

TEST_P(DialogTemplates, PicturesNameTheirImages) {
  struct Case {
    WORD dialog;
    DWORD control;
    WORD image;
  };
  const Case kCases[] = {
      {10100, 10109, 10005}, {10101, 10109, 10005}, {11100, 10109, 10005}, {11101, 10109, 10005},
      {11102, 10109, 10005}, {12223, 12230, 12222}, {11900, 11901, 32515},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.dialog << "/" << c.control);
    sim::DialogTemplate dialog;
    ASSERT_TRUE(read(c.dialog, dialog));
    const sim::DialogItem* found = item(dialog, c.control);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->wImageId, c.image);
    EXPECT_EQ(found->text, u"");
  }
}

// The user interface draws every combo box's items and keeps the option order;
// each up-down takes the edit before it as its buddy.
TEST_P(DialogTemplates, CombosAreOwnerDrawnListsAndUpDownsFollowTheirEdits) {
  for (const TemplateCase& c : kTemplates) {
    if (!inBuild(c)) continue;
    SCOPED_TRACE(c.id);
    sim::DialogTemplate dialog;
    ASSERT_TRUE(read(c.id, dialog));
    for (size_t n = 0; n < dialog.items.size(); ++n) {
      const sim::DialogItem& i = dialog.items[n];
      if (kindOf(i) == "combo") {
        EXPECT_EQ(i.style & 0x3, DWORD(CBS_DROPDOWNLIST)) << i.id;
        EXPECT_EQ(i.style & (CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | CBS_SORT),
                  DWORD(CBS_OWNERDRAWFIXED | CBS_HASSTRINGS))
            << i.id;
      }
      if (kindOf(i) == "updown") {
        ASSERT_GT(n, 0u);
        EXPECT_EQ(kindOf(dialog.items[n - 1]), "edit") << i.id;
        EXPECT_EQ(i.style & (UDS_AUTOBUDDY | UDS_SETBUDDYINT), DWORD(UDS_AUTOBUDDY | UDS_SETBUDDYINT)) << i.id;
      }
    }
  }
}

TEST_P(DialogTemplates, FinishingListsDropDownShorterInThe32BitBuild) {
  for (WORD id : {10900, 10937}) {
    SCOPED_TRACE(id);
    sim::DialogTemplate dialog;
    ASSERT_TRUE(read(id, dialog));
    for (DWORD control : {10915u, 10917u}) {
      ASSERT_NE(item(dialog, control), nullptr);
      EXPECT_EQ(item(dialog, control)->cy, older32() ? 100 : 300) << control;
    }
    EXPECT_EQ(item(dialog, 10909)->cy, 300);
  }
}

TEST_P(DialogTemplates, VersionDetailsListFillsTheBox) {
  sim::DialogTemplate dialog;
  ASSERT_TRUE(read(10700, dialog));
  const sim::DialogItem* list = item(dialog, 10701);
  ASSERT_NE(list, nullptr);
  if (older32()) {
    EXPECT_EQ(list->cx, 236);
  }
  EXPECT_LE(list->x + list->cx, dialog.cx);
}

// Controls that the using code never binds to an object start hidden.
TEST_P(DialogTemplates, ModeRadiosAndIndicatorCellsStartHidden) {
  struct Case {
    WORD dialog;
    DWORD first, last;
  };
  const Case kCases[] = {{12223, 12206, 12207}, {12400, 12415, 12435}};
  for (const Case& c : kCases) {
    sim::DialogTemplate dialog;
    ASSERT_TRUE(read(c.dialog, dialog));
    for (DWORD id = c.first; id <= c.last; ++id) {
      ASSERT_NE(item(dialog, id), nullptr) << id;
      EXPECT_FALSE(item(dialog, id)->style & WS_VISIBLE) << id;
    }
    EXPECT_TRUE(item(dialog, 10002)->style & WS_VISIBLE);
  }
}

// The 32-bit build moves the Layout page's margin controls up by 33 units.
TEST(DialogTemplatesAcrossBuilds, LayoutMarginControlsSitHigherInThe32BitBuild) {
  FreshMachine machine;
  ASSERT_TRUE(sim::installModule("kalpdrvj.fpl", u"C:\\Newer\\"));
  ASSERT_TRUE(sim::installModule("w32x86/kalpdrvj.fpl", u"C:\\Older\\"));
  HMODULE newer = LoadLibraryW(u"C:\\Newer\\kalpdrvj.fpl");
  HMODULE older = LoadLibraryW(u"C:\\Older\\kalpdrvj.fpl");
  ASSERT_NE(newer, nullptr);
  ASSERT_NE(older, nullptr);
  ASSERT_NE(newer, older);
  sim::DialogTemplate newerLayout, olderLayout;
  ASSERT_TRUE(sim::readDialogTemplate(newer, 11300, newerLayout, kJapanese));
  ASSERT_TRUE(sim::readDialogTemplate(older, 11300, olderLayout, kJapanese));
  ASSERT_EQ(newerLayout.items.size(), olderLayout.items.size());
  for (size_t n = 0; n < newerLayout.items.size(); ++n) {
    const sim::DialogItem& a = newerLayout.items[n];
    const sim::DialogItem& b = olderLayout.items[n];
    const bool bMargin = (a.id >= 11310 && a.id <= 11314) || a.id == 11316;
    EXPECT_EQ(a.y - b.y, bMargin ? 33 : 0) << a.id;
  }
  FreeLibrary(older);
  FreeLibrary(newer);
}

}  // namespace
