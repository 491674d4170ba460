// QvpsGarbageUserPrinterData: one printer's per-user key, or the sweep of the
// keys whose printer is not among the local printers.
#include "setup_harness.h"

namespace {

using setuptest::kPrinter;
using setuptest::kPrinterW;

constexpr char16_t kIdText[] = u"0b6f3e2a-1c4d-4e5f-8a9b-0c1d2e3f4a5b";
constexpr char16_t kGoneA[] = u"2c1a0f3e-0000-4000-8000-00000000000a";
constexpr char16_t kGoneB[] = u"2c1a0f3e-0000-4000-8000-00000000000b";
constexpr char16_t kConnectionId[] = u"2c1a0f3e-0000-4000-8000-00000000000c";

class GarbageTest : public setuptest::SetupHelperTest {
 protected:
  void SetUp() override {
    SetupHelperTest::SetUp();
    storeIdValue(REG_SZ, textBytes(kIdText));
    makeUserKey(kIdText);
  }
};

// Two removed printers, one existing printer and one printer connection:
// three keys go, only the existing printer's stays. A name that does not
// open runs the same sweep.
TEST_F(GarbageTest, SweepDeletesEveryKeyOfNoLocalPrinter) {
  const char* const callers[] = {nullptr, "No Such Printer"};
  for (const char* name : callers) {
    SCOPED_TRACE(name ? name : "NULL");
    ASSERT_TRUE(sim::addPrinterConnection(u"PRTSRV", u"Shared 4150", setuptest::kDriver));
    storeIdValue(REG_SZ, textBytes(kConnectionId), u"\\\\PRTSRV\\Shared 4150");
    makeUserKey(kGoneA);
    makeUserKey(kGoneB);
    makeUserKey(kConnectionId, PRINTER_ATTRIBUTE_NETWORK);  // spared by the plug-in's own sweep, not here
    EXPECT_EQ(garbageUserData(name), 3u);
    for (const char16_t* gone : {kGoneA, kGoneB, kConnectionId}) EXPECT_FALSE(userKeyExists(gone));
    EXPECT_TRUE(userKeyExists(kIdText));
    ASSERT_TRUE(sim::removePrinter(u"\\\\PRTSRV\\Shared 4150"));
  }
}

// Names are compared exactly, so a key whose name differs from the ID in
// letter case goes; a name too long for an ID is passed over and the sweep goes on.
TEST_F(GarbageTest, SweepComparesNamesExactly) {
  std::u16string upper = kIdText;
  for (auto& ch : upper) ch = static_cast<char16_t>(ch >= u'a' && ch <= u'z' ? ch - (u'a' - u'A') : ch);
  ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, keyOf(kIdText).c_str()), ERROR_SUCCESS);
  const std::u16string tooLong(64, u'f');
  makeUserKey(tooLong);  // keys enumerate in the order they were made
  makeUserKey(upper);
  makeUserKey(kGoneA);
  EXPECT_EQ(garbageUserData(nullptr), 2u);
  EXPECT_TRUE(userKeyExists(tooLong));
  EXPECT_FALSE(userKeyExists(upper));
  EXPECT_FALSE(userKeyExists(kGoneA));
}

TEST_F(GarbageTest, SweepWithoutPrintersOrRootDeletesNothing) {
  makeUserKey(kGoneA);
  ASSERT_TRUE(sim::removePrinter(kPrinterW));
  EXPECT_EQ(garbageUserData(nullptr), 0u);  // no local printer: no list to keep keys by
  EXPECT_TRUE(userKeyExists(kGoneA));

  ASSERT_TRUE(addPrinter(kPrinterW));
  ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, keyOf(kGoneA).c_str()), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, keyOf(kIdText).c_str()), ERROR_SUCCESS);
  std::u16string root = setuptest::kRoot;
  root.pop_back();
  ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, root.c_str()), ERROR_SUCCESS);
  EXPECT_EQ(garbageUserData(nullptr), 0u);
}

TEST_F(GarbageTest, PrinterThatOpensLosesOnlyItsOwnKey) {
  makeUserKey(kGoneA);
  EXPECT_EQ(garbageUserData(kPrinter), static_cast<DWORD>(TRUE));
  EXPECT_FALSE(userKeyExists(kIdText));
  EXPECT_TRUE(userKeyExists(kGoneA));  // no sweep with a printer
  EXPECT_EQ(garbageUserData(kPrinter), static_cast<DWORD>(FALSE));
}

// An ID value that is damaged deletes nothing, even where its text would reach another key.
TEST_F(GarbageTest, DamagedIdDeletesNothing) {
  makeUserKey(u"victim");
  const std::u16string nested = std::u16string(kIdText) + u"\\sub";
  makeUserKey(nested);
  struct Case {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
  } const cases[] = {
      {"path", REG_SZ, textBytes(u"..\\victim")},
      {"nested", REG_SZ, textBytes(nested)},
      {"empty", REG_SZ, textBytes(u"")},
      {"unterminated", REG_SZ, textBytes(kIdText, false)},
      {"binary", REG_BINARY, textBytes(kIdText)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    storeIdValue(c.type, c.data);
    EXPECT_EQ(garbageUserData(kPrinter), static_cast<DWORD>(FALSE));
    EXPECT_TRUE(userKeyExists(kIdText));
    EXPECT_TRUE(userKeyExists(u"victim"));
    EXPECT_TRUE(userKeyExists(nested));
  }
}

}  // namespace
