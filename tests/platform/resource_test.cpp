// Resources: FindResource(Ex)W, LoadResource, LockResource, SizeofResource,
// FreeResource, LoadStringW/A, on the tables of loaded modules.
#include <gtest/gtest.h>
#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/text.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "fresh_machine.h"
#include "tests/fixtures/fixture_ok.h"

namespace {

using namespace fixture;

std::u16string_view textOf(const WCHAR* text) { return text; }

class ResourceTest : public ::testing::Test {
 protected:
  explicit ResourceTest(const sim::MachineOptions& options = {}) : machine(options) {}

  void SetUp() override {
    ASSERT_TRUE(sim::installModule("fixture_ok.dll")) << "not built in " << sim::builtModuleDir();
    ASSERT_TRUE(sim::installModule("fixture_noentry.fpl"));
    module = LoadLibraryW(u"fixture_ok.dll");
    ASSERT_NE(module, nullptr);
  }

  // The bytes of a resource, through the three calls a module makes.
  std::string bytesOf(HRSRC resource) const {
    const void* data = LockResource(LoadResource(module, resource));
    return data ? std::string(static_cast<const char*>(data), SizeofResource(module, resource)) : std::string();
  }

  FreshMachine machine;
  HMODULE module = nullptr;
};

class ResourceTestEnglish : public ResourceTest {
 protected:
  static sim::MachineOptions english() {
    sim::MachineOptions options;
    options.ansiCodePage = 1252;
    return options;
  }
  ResourceTestEnglish() : ResourceTest(english()) {}
};

TEST_F(ResourceTest, LoadStringWCopiesAtMostTheBufferLessOne) {
  const std::u16string_view text = kPaperSize;
  struct Case {
    int cch;
    int answer;
  };
  const Case kCases[] = {{64, 10}, {11, 10}, {10, 9}, {4, 3}, {2, 1}, {1, 0}};
  for (const Case& c : kCases) {
    std::u16string buffer(64, u'#');
    EXPECT_EQ(LoadStringW(module, kIdPaperSize, buffer.data(), c.cch), c.answer) << c.cch;
    EXPECT_EQ(buffer.substr(0, c.answer), text.substr(0, c.answer)) << c.cch;
    EXPECT_EQ(buffer[c.answer], u'\0') << c.cch;
    EXPECT_EQ(buffer[c.answer + 1], u'#') << c.cch;
  }
}

TEST_F(ResourceTest, LoadStringWWithoutBufferAnswersTheTextInPlace) {
  const WCHAR* text = nullptr;
  EXPECT_EQ(LoadStringW(module, kIdPaperSize, reinterpret_cast<LPWSTR>(&text), 0), 10);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string_view(text, 10), textOf(kPaperSize));
  HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(kIdPaperSize), RT_STRING);
  EXPECT_EQ(text, LockResource(LoadResource(module, resource)));
}

TEST_F(ResourceTest, MissingStringAnswersZeroAndAnEmptyBuffer) {
  WCHAR buffer[8] = {u'#'};
  SetLastError(0);
  EXPECT_EQ(LoadStringW(module, 999, buffer, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(buffer[0], u'\0');

  HMODULE bare = LoadLibraryW(u"fixture_noentry.fpl");
  ASSERT_NE(bare, nullptr);
  SetLastError(0);
  EXPECT_EQ(LoadStringW(bare, kIdPaperSize, buffer, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
}

TEST_F(ResourceTest, StringsFollowTheMachinesLanguage) {
  WCHAR buffer[32];
  EXPECT_EQ(LoadStringW(module, kIdGreeting, buffer, 32), 5);
  EXPECT_EQ(textOf(buffer), textOf(kGreetingJa));
  HRSRC english = FindResourceExW(module, RT_STRING, MAKEINTRESOURCEW(kIdGreeting), 1033);
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(SizeofResource(module, english), sizeof kGreetingEn - sizeof(WCHAR));
  SetLastError(0);
  EXPECT_EQ(FindResourceExW(module, RT_STRING, MAKEINTRESOURCEW(kIdGreeting), 1036), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_LANG_NOT_FOUND));
}

TEST_F(ResourceTestEnglish, StringsFollowTheMachinesLanguage) {
  WCHAR buffer[32];
  EXPECT_EQ(LoadStringW(module, kIdGreeting, buffer, 32), 5);
  EXPECT_EQ(textOf(buffer), textOf(kGreetingEn));
}

TEST_F(ResourceTest, LoadStringACountsBytesAndNeverSplitsACharacter) {
  const std::string ja = "\x97\x70\x8e\x86\x83\x54\x83\x43\x83\x59";  // the Japanese text in code page 932
  struct Case {
    UINT id;
    int cch;
    std::string expected;
  };
  const Case kCases[] = {
      {kIdPaperSizeJa, 64, ja},          {kIdPaperSizeJa, 11, ja},           {kIdPaperSizeJa, 10, ja.substr(0, 8)},
      {kIdPaperSizeJa, 4, ja.substr(0, 2)}, {kIdPaperSizeJa, 2, ""},         {kIdPaperSize, 5, "Pape"},
      {kIdPaperSize, 1, ""},
  };
  for (const Case& c : kCases) {
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(LoadStringA(module, c.id, buffer, c.cch), static_cast<int>(c.expected.size())) << c.id << "/" << c.cch;
    EXPECT_EQ(std::string(buffer), c.expected) << c.id << "/" << c.cch;
  }
}

TEST_F(ResourceTest, BinaryResourcesByIdOrNameWithoutCase) {
  const std::string blob(reinterpret_cast<const char*>(kBlob), sizeof kBlob);
  const std::string ppd = kPpdText;
  struct Case {
    LPCWSTR name;
    LPCWSTR type;
    const std::string& expected;
  };
  const Case kCases[] = {
      {MAKEINTRESOURCEW(kIdBlob), RT_RCDATA, blob},
      {u"#200", u"#10", blob},
      {kPpdName, kPpdType, ppd},
      {u"MODEL", u"ppdfile", ppd},
  };
  for (const Case& c : kCases) {
    HRSRC resource = FindResourceW(module, c.name, c.type);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(bytesOf(resource), c.expected);
  }
}

TEST_F(ResourceTest, FindResourceTellsWhatIsMissing) {
  HMODULE bare = LoadLibraryW(u"fixture_noentry.fpl");
  ASSERT_NE(bare, nullptr);
  struct Case {
    HMODULE module;
    LPCWSTR name;
    LPCWSTR type;
    DWORD error;
  };
  const Case kCases[] = {
      {module, MAKEINTRESOURCEW(kIdBlob), RT_MENU, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {module, MAKEINTRESOURCEW(kIdBlob + 1), RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
      {module, u"Other", kPpdType, ERROR_RESOURCE_NAME_NOT_FOUND},
      {module, MAKEINTRESOURCEW(kIdBlob), kPpdType, ERROR_RESOURCE_NAME_NOT_FOUND},
      {bare, MAKEINTRESOURCEW(kIdBlob), RT_RCDATA, ERROR_RESOURCE_DATA_NOT_FOUND},
      {nullptr, MAKEINTRESOURCEW(kIdBlob), RT_RCDATA, ERROR_RESOURCE_DATA_NOT_FOUND},
  };
  for (const Case& c : kCases) {
    SetLastError(0);
    EXPECT_EQ(FindResourceW(c.module, c.name, c.type), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

TEST_F(ResourceTest, ResourceHandlesBelongToTheirModule) {
  HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(kIdBlob), RT_RCDATA);
  ASSERT_NE(resource, nullptr);
  HMODULE bare = LoadLibraryW(u"fixture_noentry.fpl");
  EXPECT_EQ(LoadResource(bare, resource), nullptr);
  EXPECT_EQ(SizeofResource(bare, resource), 0u);
  HGLOBAL loaded = LoadResource(module, resource);
  EXPECT_NE(loaded, nullptr);
  EXPECT_FALSE(FreeResource(loaded));  // obsolete: always FALSE
  EXPECT_EQ(SizeofResource(module, resource), sizeof kBlob);
}

}  // namespace
