// Dialog templates as the dialog manager reads them (sim::readDialogTemplate,
// sim::parseDialogTemplate): fixture_ok.dll's DLGTEMPLATEEX and older
// DLGTEMPLATE, and damaged templates built here.
#include <gtest/gtest.h>
#include <resfmt.h>
#include <sim/modules.h>
#include <sim/resources.h>
#include <windows.h>

#include <string>
#include <vector>

#include "fresh_machine.h"
#include "tests/fixtures/bytebuilder.h"
#include "tests/fixtures/fixture_ok.h"

namespace {

using namespace fixture;

class DialogTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim::installModule("fixture_ok.dll")) << "not built in " << sim::builtModuleDir();
    module = LoadLibraryW(u"fixture_ok.dll");
    ASSERT_NE(module, nullptr);
  }

  // The bytes of a template as the module holds them.
  std::vector<BYTE> bytesOf(WORD id) const {
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG);
    EXPECT_NE(resource, nullptr);
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
    return std::vector<BYTE>(data, data + SizeofResource(module, resource));
  }

  FreshMachine machine;
  HMODULE module = nullptr;
};

// A small valid DLGTEMPLATEEX without a font and one item; the parts the
// refusals spoil are built by the callers.
ByteBuilder headEx(WORD version, DWORD style, WORD items) {
  ByteBuilder b;
  b.u16(version).u16(0xFFFF).u32(0).u32(0).u32(style).u16(items).i16(1).i16(2).i16(3).i16(4);
  return b;
}

void itemEx(ByteBuilder& b, DWORD id) {
  b.align(4).u32(0).u32(0).u32(WS_CHILD).i16(0).i16(0).i16(10).i16(10).u32(id);
  b.ordinal(DLGITEM_CLASS_BUTTON).text(u"Go").u16(0);
}

TEST_F(DialogTemplateTest, ReadsTheExtendedTemplatesHead) {
  sim::DialogTemplate t;
  ASSERT_TRUE(sim::readDialogTemplate(module, kIdDialog, t));
  EXPECT_TRUE(t.extended);
  EXPECT_EQ(t.style, static_cast<DWORD>(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU));
  EXPECT_EQ(t.exStyle, 0u);
  EXPECT_EQ(t.helpID, 0x1234u);
  EXPECT_EQ(t.x, 0);
  EXPECT_EQ(t.y, 0);
  EXPECT_EQ(t.cx, 200);
  EXPECT_EQ(t.cy, 120);
  EXPECT_EQ(t.menu, u"");
  EXPECT_EQ(t.windowClass, u"");
  EXPECT_EQ(t.caption, u"Fixture dialog");
  EXPECT_EQ(t.font, u"MS Shell Dlg");
  EXPECT_EQ(t.pointSize, 9);
  EXPECT_EQ(t.weight, 400);
  EXPECT_FALSE(t.italic);
  EXPECT_EQ(t.charset, 128);
}

TEST_F(DialogTemplateTest, ReadsTheItemsInTemplateOrder) {
  struct Expected {
    DWORD id;
    std::u16string windowClass;
    std::u16string text;
    WORD imageId;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    DWORD helpID;
    std::vector<BYTE> creationData;
  };
  const DWORD child = WS_CHILD | WS_VISIBLE;
  const Expected kItems[] = {
      {1000, u"Static", u"", kIdIcon, child | SS_ICON, 0, 7, 7, 20, 20, 0, {}},
      {1001, u"Static", u"&Name:", 0, child | SS_LEFT, 0, 34, 10, 60, 8, 0, {}},
      {1002, u"Edit", u"", 0, child | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 96, 8, 90, 12, 77, {}},
      {1003, u"msctls_updown32", u"", 0, child | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY, 0, 186, 8, 10, 12, 0,
       {0x11, 0x22, 0x33}},
      {70000, u"ComboBox", u"", 0, child | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, 34, 30, 100, 60, 0, {}},
      {1, u"Button", u"OK", 0, child | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 90, 100, 50, 14, 0, {}},
  };
  sim::DialogTemplate t;
  ASSERT_TRUE(sim::readDialogTemplate(module, kIdDialog, t));
  ASSERT_EQ(t.items.size(), std::size(kItems));
  for (size_t i = 0; i < t.items.size(); ++i) {
    const sim::DialogItem& item = t.items[i];
    const Expected& e = kItems[i];
    EXPECT_EQ(item.id, e.id) << i;
    EXPECT_EQ(item.windowClass, e.windowClass) << i;
    EXPECT_EQ(item.text, e.text) << i;
    EXPECT_EQ(item.wImageId, e.imageId) << i;
    EXPECT_EQ(item.style, e.style) << i;
    EXPECT_EQ(item.exStyle, e.exStyle) << i;
    EXPECT_EQ(item.x, e.x) << i;
    EXPECT_EQ(item.y, e.y) << i;
    EXPECT_EQ(item.cx, e.cx) << i;
    EXPECT_EQ(item.cy, e.cy) << i;
    EXPECT_EQ(item.helpID, e.helpID) << i;
    EXPECT_EQ(item.creationData, e.creationData) << i;
  }
}

TEST_F(DialogTemplateTest, ReadsTheOlderForm) {
  sim::DialogTemplate t;
  ASSERT_TRUE(sim::readDialogTemplate(module, kIdDialogClassic, t));
  EXPECT_FALSE(t.extended);
  EXPECT_EQ(t.style, static_cast<DWORD>(DS_SETFONT | WS_POPUP | WS_CAPTION));
  EXPECT_EQ(t.x, 10);
  EXPECT_EQ(t.y, 20);
  EXPECT_EQ(t.cx, 150);
  EXPECT_EQ(t.cy, 80);
  EXPECT_EQ(t.menu, u"#5");
  EXPECT_EQ(t.windowClass, u"FixtureClass");
  EXPECT_EQ(t.caption, u"Classic");
  EXPECT_EQ(t.font, u"MS Sans Serif");
  EXPECT_EQ(t.pointSize, 8);
  EXPECT_EQ(t.weight, 0);  // not in the older form
  ASSERT_EQ(t.items.size(), 2u);
  EXPECT_EQ(t.items[0].id, 2u);
  EXPECT_EQ(t.items[0].windowClass, u"Button");
  EXPECT_EQ(t.items[0].text, u"Cancel");
  EXPECT_EQ(t.items[0].style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON));
  EXPECT_EQ(t.items[0].cx, 40);
  EXPECT_EQ(t.items[1].id, 3u);
  EXPECT_EQ(t.items[1].windowClass, u"#134");  // an ordinal of no predefined class
  EXPECT_EQ(t.items[1].text, u"");
  EXPECT_EQ(t.items[1].wImageId, 7);
  EXPECT_EQ(t.items[1].creationData, (std::vector<BYTE>{0xAA, 0xBB}));
}

TEST_F(DialogTemplateTest, MissingOrDamagedTemplatesAreRefused) {
  struct Case {
    WORD id;
    WORD language;
    DWORD error;
  };
  const Case kCases[] = {
      {kIdDialogTruncated, 0, ERROR_INVALID_DATA},  // the last item runs past the end
      {699, 0, ERROR_RESOURCE_NAME_NOT_FOUND},
      {kIdDialog, 1036, ERROR_RESOURCE_LANG_NOT_FOUND},
  };
  for (const Case& c : kCases) {
    sim::DialogTemplate t;
    SetLastError(0);
    EXPECT_FALSE(sim::readDialogTemplate(module, c.id, t, c.language)) << c.id;
    EXPECT_EQ(GetLastError(), c.error) << c.id;
  }
  sim::DialogTemplate neutral;
  EXPECT_TRUE(sim::readDialogTemplate(module, kIdDialog, neutral, 0));
}

TEST_F(DialogTemplateTest, EveryShorterSizeIsRefused) {
  for (WORD id : {kIdDialog, kIdDialogClassic}) {
    std::vector<BYTE> bytes = bytesOf(id);
    sim::DialogTemplate t;
    ASSERT_TRUE(sim::parseDialogTemplate(bytes.data(), bytes.size(), t)) << id;
    for (size_t size = 0; size < bytes.size(); ++size) {
      // A copy of exactly that size, so that a read past it is a reported error too.
      std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
      EXPECT_FALSE(sim::parseDialogTemplate(cut.data(), cut.size(), t)) << id << " at " << size;
    }
  }
}

TEST_F(DialogTemplateTest, BuiltTemplatesAreReadOrRefused) {
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    bool read;
  };
  std::vector<Case> cases;
  {
    ByteBuilder b = headEx(1, WS_POPUP, 1);
    b.u16(0).u16(0).text(u"Plain");
    itemEx(b, 5);
    cases.push_back({"no font, one item", b.take(), true});
  }
  {
    ByteBuilder b = headEx(2, WS_POPUP, 0);
    b.u16(0).u16(0).text(u"");
    cases.push_back({"version 2", b.take(), false});
  }
  {
    ByteBuilder b = headEx(1, WS_POPUP, 0);
    b.u16(0).u16(0).u16('A').u16('B');  // the caption never ends
    cases.push_back({"unterminated caption", b.take(), false});
  }
  {
    ByteBuilder b = headEx(1, WS_POPUP, 3);
    b.u16(0).u16(0).text(u"");
    itemEx(b, 5);
    itemEx(b, 6);
    cases.push_back({"fewer items than counted", b.take(), false});
  }
  {
    ByteBuilder b = headEx(1, WS_POPUP, 1);
    b.u16(0).u16(0).text(u"");
    b.align(4).u32(0).u32(0).u32(WS_CHILD).i16(0).i16(0).i16(1).i16(1).u32(9);
    b.ordinal(DLGITEM_CLASS_EDIT).text(u"").u16(8).bytes({1, 2, 3});
    cases.push_back({"creation data past the end", b.take(), false});
  }
  {
    ByteBuilder b = headEx(1, WS_POPUP | DS_SETFONT, 0);
    b.u16(0).u16(0).text(u"").u16(9).u16(400);
    cases.push_back({"font cut short", b.take(), false});
  }
  {
    ByteBuilder b = headEx(1, WS_POPUP, 0);
    b.ordinal(12).text(u"Cls").text(u"");
    cases.push_back({"menu ordinal, class name", b.take(), true});
  }
  cases.push_back({"two bytes", {1, 0}, false});
  for (const Case& c : cases) {
    sim::DialogTemplate t;
    EXPECT_EQ(sim::parseDialogTemplate(c.bytes.data(), c.bytes.size(), t), c.read) << c.what;
  }

  sim::DialogTemplate t;
  EXPECT_FALSE(sim::parseDialogTemplate(nullptr, 64, t));
  ASSERT_TRUE(sim::parseDialogTemplate(cases[0].bytes.data(), cases[0].bytes.size(), t));
  EXPECT_EQ(t.caption, u"Plain");
  EXPECT_EQ(t.font, u"");
  EXPECT_EQ(t.pointSize, 0);
  ASSERT_EQ(t.items.size(), 1u);
  EXPECT_EQ(t.items[0].windowClass, u"Button");
  EXPECT_EQ(t.items[0].text, u"Go");
  EXPECT_EQ(t.cx, 3);
  ASSERT_TRUE(sim::parseDialogTemplate(cases[6].bytes.data(), cases[6].bytes.size(), t));
  EXPECT_EQ(t.menu, u"#12");
  EXPECT_EQ(t.windowClass, u"Cls");
}

}  // namespace
