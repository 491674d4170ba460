// The model library's string table, in both builds: what the other modules
// load from it by id.
#include <gtest/gtest.h>
#include <sim/machine.h>
#include <sim/modules.h>
#include <windows.h>

#include <string>

#include "fresh_machine.h"

namespace {

struct Build {
  const char* builtPath;
  bool older32;
};
const Build kBuilds[] = {{"kalpdrvj.fpl", false}, {"w32x86/kalpdrvj.fpl", true}};

class ModelStrings : public ::testing::TestWithParam<Build> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim::installModule(GetParam().builtPath, u"C:\\Model\\"));
    module = LoadLibraryW(u"C:\\Model\\kalpdrvj.fpl");
    ASSERT_NE(module, nullptr);
  }
  void TearDown() override {
    if (module) FreeLibrary(module);
  }
  std::u16string text(UINT id) const {
    WCHAR buffer[1024];
    int count = LoadStringW(module, id, buffer, 1024);
    return std::u16string(buffer, count > 0 ? count : 0);
  }
  bool older32() const { return GetParam().older32; }

  FreshMachine machine;
  HMODULE module = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Builds, ModelStrings, ::testing::ValuesIn(kBuilds),
                         [](const auto& info) { return info.param.older32 ? "Older32" : "Newer64"; });

// The ids that the user interface and the core name, sampled across every group.
TEST_P(ModelStrings, NamedIdsLoadTheirTexts) {
  struct Case {
    UINT id;
    const char16_t* text;
  };
  const Case kCases[] = {
      {1, u"Software\\Tevra\\Tevra PostScript Printer Driver\\"},
      {2, u"kalpdrvj"},
      {6, u"kalzown32.dll"},
      {11, u"Tevraホームページ(&W)"},
      {20000, u"有効"},
      {20110, u"[印刷速度を優先する]をオンにすると、印刷速度が改善される代わりに以下のような機能制限が発生します。\n\n"},
      {20307, u"PostScriptカスタムページサイズ"},
      {21402, u"自動選択"},
      {21705, u"原稿サイズ"},
      {21715, u"カラーモード"},
      {22112, u"とじしろ"},
      {23100, u"警告"},
      {23301, u"以下のように設定を変更しました。\n\n"},
      {24000, u"1041"},
      {24100, u"詳細設定"},
  };
  for (const Case& c : kCases) EXPECT_EQ(text(c.id), c.text) << c.id;
}

// Placeholders stay where the message code fills them, in the order it fills them.
TEST_P(ModelStrings, MessagesKeepTheirPlaceholdersInOrder) {
  EXPECT_EQ(text(23035), u"[%s]に無効な文字列が設定されています。\n%dから%dバイト%sまでの範囲内で設定してください。");
  EXPECT_EQ(text(23024), u"/全角%d文字");
  EXPECT_EQ(text(23025), u"（半角%d文字%s）");
  EXPECT_EQ(text(23039), u"[短辺]に無効な値が設定されています。 \n[%S]から[%S]までの整数値を設定してください。");
}

TEST_P(ModelStrings, IdsNoTableHoldsAreMissing) {
  for (UINT id : {21404u, 24002u, 3u, 9u, 21007u}) EXPECT_EQ(text(id), u"") << id;
}

// The 32-bit build lacks some rows and words others differently.
TEST_P(ModelStrings, BuildDifferences) {
  struct Case {
    UINT id;
    const char16_t* newer;  // nullptr: missing
    const char16_t* older;
  };
  const Case kCases[] = {
      {12, u"kalztbl.dat", nullptr},
      {20122, u"印刷速度を優先する", nullptr},
      {22711, u"Tevra", nullptr},
      {23162, u"[暗証番号]が最小桁数より少ないため[セキュリティープリント]ができません。印刷を中止します。", nullptr},
      {24003, u"印刷設定", nullptr},
      {21602, u"(x86)", u"for Microsoft(R) Windows(R) 2000/XP"},
      {22014, u"製本", u"小冊子"},
      {22300, u"短辺[%S～%S %S](&W):", u"短辺[%S～%S %S](&W)"},
      {23147, u"[部単位]が設定されていないため、サンプルプリントができません。",
       u"[丁合]が設定されていないため、サンプルプリントができません。"},
      {23143, u"競合している設定があります。\n以下は競合している設定の1つです。\n\n [%s] : [%s] %s",
       u"競合している設定があります。設定を元に戻します。\n以下は競合している設定の1つです。\n\n［%s］：［%s］\n［%s］：［%s］"},
  };
  for (const Case& c : kCases) {
    const char16_t* expected = older32() ? c.older : c.newer;
    EXPECT_EQ(text(c.id), expected ? expected : u"") << c.id;
  }
}

// Strings are Japanese: an English machine finds them too.
TEST(ModelStringsLanguage, FoundOnAnEnglishMachine) {
  sim::MachineOptions options;
  options.ansiCodePage = 1252;
  FreshMachine machine(options);
  ASSERT_TRUE(sim::installModule("kalpdrvj.fpl", u"C:\\Model\\"));
  HMODULE module = LoadLibraryW(u"C:\\Model\\kalpdrvj.fpl");
  ASSERT_NE(module, nullptr);
  WCHAR buffer[64];
  EXPECT_GT(LoadStringW(module, 23100, buffer, 64), 0);
  FreeLibrary(module);
}

}  // namespace
