// Printer data values of one printer: defaults, the data-source order, the
// typed accessors, the retry with administrative access, and damaged values.
#include <windows.h>
#include <winspool.h>

#include <sim/spooler.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/pdvalue.h"
#include "common/printerid.h"
#include "core_harness.h"
#include "data_bytes.h"
#include "test_printer.h"

namespace {

constexpr char16_t kPrinter[] = u"KALP 4150";
constexpr char16_t kDriver[] = u"KALP 4150 PS";

using testsupport::dwordBytes;
using testsupport::textBytes;

class PDValueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core.attached());
    ASSERT_TRUE(ensurePrinterId(admin, nullptr));
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(kPrinter), &user, nullptr));
  }
  void TearDown() override { ClosePrinter(user); }
  void store(const char16_t* name, DWORD type, const std::vector<BYTE>& data) {
    admin.setData(name, type, data.data(), static_cast<DWORD>(data.size()));
  }
  std::vector<BYTE> stored(const char16_t* name) {
    auto value = sim::printerDataValue(kPrinter, name);
    return value ? value->data : std::vector<BYTE>{};
  }

  coretest::CoreHarness core{coretest::logAt(1)};
  TestPrinter admin{{.name = kPrinter, .driver = kDriver}};
  HANDLE user = nullptr;
};

TEST_F(PDValueTest, BuiltInDefaults) {
  PDValue value(user);
  WCHAR name[32] = {};
  EXPECT_TRUE(value.getJobOwnerName(name, sizeof(name), PDSOURCE_PRINTER));
  EXPECT_EQ(std::u16string(name), u"UnknownUser");
  EXPECT_EQ(value.getSpecifyJobOwner(PDSOURCE_PRINTER), 7);
  EXPECT_EQ(value.getJobAccountMode(PDSOURCE_DEFAULT), 1u);
  EXPECT_TRUE(value.isAuthToolInUse(PDSOURCE_PRINTER));
  EXPECT_FALSE(value.isMailNotifyEnabled(PDSOURCE_PRINTER));
  EXPECT_EQ(value.getSupportKind(PDSUPPORT_JCL), 0);

  WCHAR pin[4] = {u'k', 0, 0, 0};  // 8 bytes: the row needs 16
  EXPECT_FALSE(value.getSecurePrintPin(pin, sizeof(pin), PDSOURCE_PRINTER));
  EXPECT_EQ(pin[0], u'k');
#ifndef KALP_OLDER_GENERATION
  WCHAR dest[4] = {u'k'};
  EXPECT_TRUE(value.getOutputDest(dest, sizeof(dest), PDSOURCE_DEFAULT));
  EXPECT_EQ(dest[0], 0);
#endif
  PDDefaultValue defaults;
  EXPECT_TRUE(defaults.getValue(u"OEMJobOwnerName", name, sizeof(name), PDSOURCE_DEFAULT));
  EXPECT_FALSE(defaults.getValue(u"OEMJobOwnerName", name, sizeof(name), PDSOURCE_PRINTER));
  EXPECT_FALSE(defaults.hasCapability(0xFFFFFFFF));
}

TEST_F(PDValueTest, SourceOrder) {
  PDValue value(user);
  WCHAR mail[32] = {};
  EXPECT_TRUE(value.getMailAddress(mail, sizeof(mail), PDSOURCE_USER));
  EXPECT_EQ(std::u16string(mail), u"");
  store(u"OEMMailAddressDefault", REG_SZ, textBytes(u"admin@example.jp"));
  EXPECT_TRUE(value.getMailAddress(mail, sizeof(mail), PDSOURCE_USER));
  EXPECT_EQ(std::u16string(mail), u"admin@example.jp");
  EXPECT_TRUE(value.setMailAddress(u"sato@example.jp", PDSOURCE_USER));
  EXPECT_TRUE(value.getMailAddress(mail, sizeof(mail), PDSOURCE_USER));
  EXPECT_EQ(std::u16string(mail), u"sato@example.jp");
  EXPECT_TRUE(value.getMailAddress(mail, sizeof(mail), PDSOURCE_PRINTER_DEFAULT));
  EXPECT_EQ(std::u16string(mail), u"admin@example.jp");
  EXPECT_TRUE(value.getMailAddress(mail, sizeof(mail), PDSOURCE_PRINTER));
  EXPECT_EQ(std::u16string(mail), u"");
}

TEST_F(PDValueTest, TooSmallBufferFailsEvenWithADefault) {
  store(u"OEMJobOwnerName", REG_SZ, textBytes(u"a rather long owner name"));
  PDValue value(user);
  WCHAR name[12] = u"kept";
  EXPECT_FALSE(value.getJobOwnerName(name, sizeof(name), PDSOURCE_PRINTER));
  EXPECT_EQ(std::u16string(name), u"kept");
  EXPECT_NE(core.logText().find("Insufficient buffer size more than 50."), std::string::npos);
}

TEST_F(PDValueTest, RefusedSources) {
  struct Case {
    DWORD source;
    const char* message;
  } const cases[] = {
      {PDSOURCE_RESERVED, "Currentry not implemented yet."},
      {9, "Invalid DataSource type(9)."},
  };
  PDValue value(user);
  for (const auto& c : cases) {
    WCHAR buffer[8] = u"kept";
    EXPECT_FALSE(value.getValue(u"OEMMailAddress", buffer, sizeof(buffer), c.source));
    EXPECT_FALSE(value.setMailAddress(u"x", c.source));
    EXPECT_EQ(coretest::countOf(core.logText(), c.message), 2u);
  }
  EXPECT_FALSE(value.setMailAddress(u"x", PDSOURCE_DEFAULT));
  EXPECT_NE(core.logText().find("Cannot set the default value."), std::string::npos);
}

TEST_F(PDValueTest, PrinterWriteRetriesWithAdministrativeAccess) {
  PDValue value(user);  // a handle with use access only
  EXPECT_TRUE(value.setSpecifyJobOwner(3, PDSOURCE_PRINTER));
  EXPECT_EQ(stored(u"OEMSpecifyJobOwner"), dwordBytes(3));
  sim::setAdministrator(false);
  EXPECT_FALSE(value.setSpecifyJobOwner(4, PDSOURCE_PRINTER));
  EXPECT_EQ(stored(u"OEMSpecifyJobOwner"), dwordBytes(3));
}

TEST_F(PDValueTest, CapabilityAndFunctionSlots) {
  PDValue value(user);
  EXPECT_TRUE(value.setCapability(0x002BFEEA));
  std::vector<BYTE> expected(16, 0);
  std::memcpy(expected.data(), "\xEA\xFE\x2B\x00", 4);
  EXPECT_EQ(stored(u"OEMSupportCapability"), expected);
  EXPECT_TRUE(value.hasCapability(0x10000));
  EXPECT_FALSE(value.hasCapability(0x1));

  EXPECT_TRUE(value.setMailNotifyEnabled(TRUE, PDSOURCE_PRINTER));
  EXPECT_TRUE(value.isMailNotifyEnabled(PDSOURCE_PRINTER));
  EXPECT_TRUE(value.isAuthToolInUse(PDSOURCE_PRINTER));
  EXPECT_TRUE(value.setAuthToolInUse(FALSE, PDSOURCE_PRINTER));
  EXPECT_EQ(stored(u"OEMEnableFunction")[0], 0x1);
  EXPECT_FALSE(value.isFunctionEnabled(0x1, 5, PDSOURCE_PRINTER));
  EXPECT_FALSE(value.setFunctionBits(0x1, 0, TRUE, PDSOURCE_PRINTER));
  EXPECT_EQ(coretest::countOf(core.logText(), "Invalid slot no = "), 2u);
}

TEST_F(PDValueTest, PsFeatures) {
  struct Case {
    DWORD stored;
    bool index0, index1, index2;
  } const cases[] = {{0x80000000, true, true, true}, {0x1, true, false, false}, {0, false, false, false}};
  PDValue value(user);
  for (const auto& c : cases) {
    store(u"OEMDisablePSFeatures", REG_DWORD, dwordBytes(c.stored));
    EXPECT_EQ(value.isPsFeatureDisabled(0), c.index0);
    EXPECT_EQ(value.isPsFeatureDisabled(1), c.index1);
    EXPECT_EQ(value.isPsFeatureDisabled(2), c.index2);
  }
  EXPECT_TRUE(value.disablePsFeature(0));
  EXPECT_EQ(stored(u"OEMDisablePSFeatures"), dwordBytes(1));
  EXPECT_TRUE(value.enablePsFeature(0));
  EXPECT_EQ(stored(u"OEMDisablePSFeatures"), dwordBytes(0));
}

TEST_F(PDValueTest, JobAccountInfoRoundTrip) {
  PDValue value(user);
  JobAccountInfo info;
  resetJobAccountInfo(&info);
  info.dwFlags = 0x80000003;
  std::memcpy(info.szUserId, u"U1", 6);
  std::memcpy(info.szPopupUserId, u"P1", 6);
  for (auto& ch : info.szPassword) ch = u'x';  // full field without terminator
  EXPECT_TRUE(value.setJobAccountInfo(&info, PDSOURCE_USER));
  JobAccountInfo back;
  EXPECT_TRUE(value.getJobAccountInfo(&back, PDSOURCE_USER));
  EXPECT_EQ(back.dwFlags, 0x80000003u);
  EXPECT_EQ(std::u16string(back.szUserId), u"U1");
  EXPECT_EQ(std::u16string(back.szPopupUserId), u"P1");
  EXPECT_EQ(std::u16string(back.szPassword), std::u16string(16, u'x'));
  EXPECT_TRUE(value.getJobAccountInfo(&back, PDSOURCE_DEFAULT));
  EXPECT_EQ(back.dwFlags, 0x1Cu);
  EXPECT_EQ(back.szUserId[0], 0);
}

TEST_F(PDValueTest, JobAccountLinesWithoutFlagsKeepTheDefault) {
  std::u16string lines(u"PopupUserId=P\0UserId=U\0UserIdX=no\0Flags=1x\0\0", 44);
  std::vector<BYTE> data(lines.size() * 2);
  std::memcpy(data.data(), lines.data(), data.size());
  store(u"OEMJobAccountInfo", REG_MULTI_SZ, data);
  PDValue value(user);
  JobAccountInfo info;
  EXPECT_TRUE(value.getJobAccountInfo(&info, PDSOURCE_PRINTER));
  EXPECT_EQ(info.dwFlags, 0x1Cu);
  EXPECT_EQ(std::u16string(info.szUserId), u"U");
  EXPECT_EQ(std::u16string(info.szPopupUserId), u"P");
}

TEST_F(PDValueTest, DamagedValuesGiveDefaultsAndOnlyTheCapabilityIsRewritten) {
  struct Case {
    const char16_t* name;
    DWORD type;
    std::vector<BYTE> data;
  } const cases[] = {
      {u"OEMSpecifyJobOwner", REG_DWORD, {1, 0}},
      {u"OEMSpecifyJobOwner", REG_BINARY, dwordBytes(3)},
      {u"OEMJobOwnerName", REG_SZ, {'a', 0, 'b', 0}},
      {u"OEMJobOwnerName", REG_SZ, {'a'}},
      {u"OEMSupportCapability", REG_BINARY, {1, 2, 3, 4}},
      {u"OEMJobAccountInfo", REG_MULTI_SZ, {'F', 0, 0, 0, 'x', 0}},
  };
  PDValue value(user);
  for (const auto& c : cases) {
    SCOPED_TRACE(sim::toUtf8(c.name));
    store(c.name, c.type, c.data);
    EXPECT_EQ(value.getSpecifyJobOwner(PDSOURCE_PRINTER), 7);
    WCHAR name[32] = {};
    EXPECT_TRUE(value.getJobOwnerName(name, sizeof(name), PDSOURCE_PRINTER));
    EXPECT_EQ(std::u16string(name), u"UnknownUser");
    JobAccountInfo info;
    EXPECT_TRUE(value.getJobAccountInfo(&info, PDSOURCE_PRINTER));
    EXPECT_EQ(info.dwFlags, 0x1Cu);
    EXPECT_EQ(value.getCapability(), 0u);
    EXPECT_EQ(stored(c.name), c.data);
  }
  EXPECT_GE(coretest::countOf(core.logText(), "Damaged value OEM"), std::size(cases));
  // The capability writer alone replaces a damaged value: the model's answer is all of slot 1.
  EXPECT_TRUE(value.setCapability(0x1));
  std::vector<BYTE> replaced(16, 0);
  replaced[0] = 0x1;
  EXPECT_EQ(stored(u"OEMSupportCapability"), replaced);
  EXPECT_EQ(coretest::countOf(core.logText(), "Damaged value OEMSupportCapability is replaced."), 1u);
  store(u"OEMEnableFunction", REG_BINARY, {1, 2, 3, 4});
  EXPECT_FALSE(value.setMailNotifyEnabled(TRUE, PDSOURCE_PRINTER));
  EXPECT_EQ(stored(u"OEMEnableFunction"), (std::vector<BYTE>{1, 2, 3, 4}));
  store(u"OEMSecurePrintPIN", REG_DWORD, dwordBytes(1234));
  WCHAR pin[16] = {};
  EXPECT_TRUE(value.getSecurePrintPin(pin, sizeof(pin), PDSOURCE_PRINTER));
  EXPECT_EQ(core.logText().find("1234"), std::string::npos);
}

TEST_F(PDValueTest, SpecifyDocNameDefault) {
  struct Case {
    DWORD support;
    const char* expected;
  } const cases[] = {{5, "Auto"}, {2, "Auto"}, {1, "Input"}, {0, "Input"}};
  for (const auto& c : cases) {
    store(u"OEMSupportSecurePrint", REG_DWORD, dwordBytes(c.support));
    PDValueHolder holder(user);
    ASSERT_NE(holder.value(), nullptr);
    EXPECT_STREQ(holder.getSpecifyDocNameDefault(), c.expected);
  }
}

}  // namespace
