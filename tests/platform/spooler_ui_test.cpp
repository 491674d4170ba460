// The spooler as the user-interface plug-in and its host use it: forms,
// the record round trip that sets RAW_ONLY at installation, the local printer
// list of the stale-key sweep, and the event constants and records.
#include <windows.h>
#include <winspool.h>

#include <sim/spooler.h>
#include <sim/text.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "fresh_machine.h"
#include "test_printer.h"

namespace {

constexpr char16_t kPrinter[] = u"KALP 9011";
constexpr char16_t kDriver[] = u"KALP 9011 PS";

// Checked at compile time, so a header whose values differ stops the build before a test can run.
static_assert(PRINTER_EVENT_ADD_CONNECTION == 1 && PRINTER_EVENT_DELETE_CONNECTION == 2 &&
              PRINTER_EVENT_INITIALIZE == 3 && PRINTER_EVENT_DELETE == 4 && PRINTER_EVENT_CACHE_REFRESH == 5);
static_assert(DRIVER_EVENT_INITIALIZE == 1 && DRIVER_EVENT_DELETE == 2);
static_assert(PRINTER_ATTRIBUTE_RAW_ONLY == 0x1000 && PRINTER_ATTRIBUTE_LOCAL == 0x40);
static_assert(PRINTER_ALL_ACCESS == 0xF000C);
// The old driver directory must follow the printer name with no gap, as the second pointer of the
// record.
static_assert(offsetof(DRIVER_UPGRADE_INFO_1, pPrinterName) == 0 &&
              offsetof(DRIVER_UPGRADE_INFO_1, pOldDriverDirectory) == sizeof(void*));
static_assert(offsetof(DRIVER_INFO_3W, pName) == sizeof(void*), "cVersion, then pName");
// Flags is padded to 8 bytes, pName takes 8, Size 8 and ImageableArea 16, which makes 40. The sum
// holds only with 8-byte pointers; with 4-byte pointers it would be 32.
static_assert(offsetof(FORM_INFO_1W, Size) == 2 * sizeof(void*) && sizeof(FORM_INFO_1W) == 40);

class SpoolerUi : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::addTestPrinter(
        {.name = kPrinter, .driver = kDriver, .dataFile = u"KAL9011J.PPD", .portName = u"IP_10.0.0.7"});
  }
  // Runs before the members are destroyed, so the handles are closed while the machine still
  // exists.
  void TearDown() override {
    for (HANDLE h : handles) ClosePrinter(h);
  }
  // Returns nullptr when refused and makes no further call, so the caller can still read the
  // spooler's last error. An opened handle belongs to the fixture, so a test must not close it
  // itself.
  HANDLE open(ACCESS_MASK access) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    HANDLE h = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(kPrinter), &h, &defaults)) return nullptr;
    handles.push_back(h);
    return h;
  }
  // Asks for the size with an empty buffer, then reads the level 4 record into one of that size.
  // The flags are copied out before the buffer goes away.
  DWORD attributes(HANDLE h) {
    DWORD needed = 0;
    GetPrinterW(h, 4, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    EXPECT_TRUE(GetPrinterW(h, 4, info.data(), needed, &needed));
    return reinterpret_cast<PRINTER_INFO_4W*>(info.data())->Attributes;
  }

  FreshMachine machine;
  std::vector<HANDLE> handles;
};

// ---- GetFormW

struct FormCase {
  const char16_t* name;
  // Holds the spelling the spooler stores, which may differ in case from the name asked for.
  const char16_t* answeredName;  // NULL: refused
  DWORD flags;
  // Sizes are in thousandths of a millimetre: A4 is 210000 by 297000, that is 210 by 297 mm.
  LONG cx;
  LONG cy;
};

// The rows in another case show that lookup ignores case yet answers with the stored spelling. The
// two Postcard rows hold only after the test has added that form.
const FormCase kFormCases[] = {
    {u"A3", u"A3", FORM_BUILTIN, 297000, 420000},
    {u"A4", u"A4", FORM_BUILTIN, 210000, 297000},
    {u"A5", u"A5", FORM_BUILTIN, 148000, 210000},
    {u"B4 (JIS)", u"B4 (JIS)", FORM_BUILTIN, 257000, 364000},
    {u"B5 (JIS)", u"B5 (JIS)", FORM_BUILTIN, 182000, 257000},
    {u"Letter", u"Letter", FORM_BUILTIN, 215900, 279400},
    {u"Legal", u"Legal", FORM_BUILTIN, 215900, 355600},
    {u"Tabloid", u"Tabloid", FORM_BUILTIN, 279400, 431800},
    {u"letter", u"Letter", FORM_BUILTIN, 215900, 279400},
    {u"Postcard 9011", u"Postcard 9011", FORM_USER, 100000, 148000},
    {u"POSTCARD 9011", u"Postcard 9011", FORM_USER, 100000, 148000},
    {u"QV8-KAI", nullptr, 0, 0, 0},
    {u"", nullptr, 0, 0, 0},
};

TEST_F(SpoolerUi, GetFormLevel1) {
  ASSERT_TRUE(sim::addForm(u"Postcard 9011", 100000, 148000));
  HANDLE h = open(PRINTER_ACCESS_USE);
  ASSERT_NE(h, nullptr);
  for (const auto& c : kFormCases) {
    SCOPED_TRACE(sim::toUtf8(c.name));
    // The record starts with a structure that holds a pointer, hence the alignment. A zeroed
    // buffer for each row keeps an earlier answer from passing for this one.
    alignas(8) BYTE buffer[1024] = {};
    DWORD needed = 0;
    // Cleared so that an error left by an earlier row cannot satisfy the check below.
    SetLastError(0);
    BOOL ok = GetFormW(h, const_cast<LPWSTR>(c.name), 1, buffer, sizeof buffer, &needed);
    if (!c.answeredName) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FORM_NAME));
      continue;
    }
    ASSERT_TRUE(ok);
    const auto* form = reinterpret_cast<const FORM_INFO_1W*>(buffer);
    EXPECT_EQ(std::u16string(form->pName), c.answeredName);
    EXPECT_EQ(form->Flags, c.flags);
    EXPECT_EQ(form->Size.cx, c.cx);
    EXPECT_EQ(form->Size.cy, c.cy);
    // The imageable area is expected to cover the whole sheet, with no margins.
    EXPECT_EQ(form->ImageableArea.left, 0);
    EXPECT_EQ(form->ImageableArea.top, 0);
    EXPECT_EQ(form->ImageableArea.right, c.cx);
    EXPECT_EQ(form->ImageableArea.bottom, c.cy);
    // The size is reported on success too and counts the name with its terminator: for A4, 40 + 3
    // * 2 = 46 bytes.
    EXPECT_EQ(needed, sizeof(FORM_INFO_1W) + (std::u16string(c.answeredName).size() + 1) * sizeof(WCHAR));
  }
}

TEST_F(SpoolerUi, GetFormRefusals) {
  HANDLE h = open(PRINTER_ACCESS_USE);
  ASSERT_NE(h, nullptr);
  DWORD needed = 0;
  EXPECT_FALSE(GetFormW(h, const_cast<LPWSTR>(u"A4"), 1, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(needed, sizeof(FORM_INFO_1W) + 3 * sizeof(WCHAR));
  alignas(8) BYTE buffer[1024];
  // The buffer is large enough here, so only the unsupported level can cause the refusal.
  EXPECT_FALSE(GetFormW(h, const_cast<LPWSTR>(u"A4"), 2, buffer, sizeof buffer, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
  // A null name gives the same error as an unknown one.
  EXPECT_FALSE(GetFormW(h, nullptr, 1, buffer, sizeof buffer, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FORM_NAME));
  EXPECT_FALSE(GetFormW(reinterpret_cast<HANDLE>(0x1234), const_cast<LPWSTR>(u"A4"), 1, buffer, sizeof buffer,
                        &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(SpoolerUi, UserFormsAreKeptInTheRegistry) {
  // Differs from the built-in A4 in case and size, so it is the name alone, compared without case,
  // that makes it a duplicate.
  EXPECT_FALSE(sim::addForm(u"a4", 1000, 1000));
  EXPECT_FALSE(sim::addForm(u"", 1000, 1000));
  ASSERT_TRUE(sim::addForm(u"Card", 55000, 91000));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\Print\\Forms", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  DWORD type = 0;
  DWORD size = 0;
  // With no data buffer the call reports just type and size, which is enough to show that the
  // value is named after the form.
  EXPECT_EQ(RegQueryValueExW(key, u"Card", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  RegCloseKey(key);
}

// ---- The RAW_ONLY round trip at installation

TEST_F(SpoolerUi, RecordRoundTripSetsRawOnly) {
  // Must come before the open, since full access is refused to other users.
  sim::setAdministrator(true);
  HANDLE h = open(PRINTER_ALL_ACCESS);
  ASSERT_NE(h, nullptr);
  DWORD needed = 0;
  SetLastError(0);
  ASSERT_FALSE(GetPrinterW(h, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  ASSERT_GT(needed, 0u);
  ASSERT_LT(needed, 8192u);
  // Rounds the size up to a multiple of four: 301 becomes 304, while 300 stays 300.
  std::vector<BYTE> record((needed + 3) & ~3u);
  ASSERT_TRUE(GetPrinterW(h, 2, record.data(), static_cast<DWORD>(record.size()), &needed));
  // Changes one bit and leaves the rest as read, because SetPrinterW takes the whole record. Its
  // string pointers lead into this same buffer, which must therefore stay in place until the call
  // returns.
  reinterpret_cast<PRINTER_INFO_2W*>(record.data())->Attributes |= PRINTER_ATTRIBUTE_RAW_ONLY;
  ASSERT_TRUE(SetPrinterW(h, 2, record.data(), 0));
  // Read back at level 4 rather than 2, and compared for equality, so a lost or an extra flag
  // fails as well.
  EXPECT_EQ(attributes(h), static_cast<DWORD>(PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_RAW_ONLY));
}

TEST_F(SpoolerUi, FullAccessNeedsAnAdministrator) {
  sim::setAdministrator(false);
  SetLastError(0);
  EXPECT_EQ(open(PRINTER_ALL_ACCESS), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  HANDLE use = open(PRINTER_ACCESS_USE);
  ASSERT_NE(use, nullptr);
  DWORD needed = 0;
  GetPrinterW(use, 2, nullptr, 0, &needed);
  std::vector<BYTE> record(needed);
  ASSERT_TRUE(GetPrinterW(use, 2, record.data(), needed, &needed));
  // The record goes back unchanged and reading it worked, so the refusal comes from the access the
  // handle was opened with.
  EXPECT_FALSE(SetPrinterW(use, 2, record.data(), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// A driver name handed over as a printer name does not open.
TEST_F(SpoolerUi, DriverNameIsNoPrinterName) {
  // With administrator rights granted, the refusal can only be about the name.
  sim::setAdministrator(true);
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  // Starts non-null to show that a failed open clears the handle. The fixture's open() would hide
  // this, as it returns nullptr by itself.
  HANDLE h = reinterpret_cast<HANDLE>(1);
  EXPECT_FALSE(OpenPrinterW(const_cast<LPWSTR>(kDriver), &h, &defaults));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  EXPECT_EQ(h, nullptr);
}

// ---- EnumPrintersW level 4, as the sweep of stale per-user keys reads it

TEST_F(SpoolerUi, LocalPrintersAtLevel4) {
  ASSERT_TRUE(sim::addPrinter({.name = u"KALP 9011 (2)", .driverName = kDriver}));
  // The connection must stay out of the list, because just local printers are asked for: two are
  // expected, not three.
  ASSERT_TRUE(sim::addPrinterConnection(u"PRTSRV", u"Shared 9011", kDriver));
  DWORD needed = 0;
  DWORD returned = 0;
  EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  std::vector<BYTE> list(needed);
  ASSERT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, list.data(), needed, &needed, &returned));
  ASSERT_EQ(returned, 2u);
  // The array and the strings it points to share this buffer, so the names are copied into strings
  // of their own for the comparison.
  const auto* infos = reinterpret_cast<const PRINTER_INFO_4W*>(list.data());
  std::vector<std::u16string> names;
  for (DWORD i = 0; i < returned; ++i) {
    names.emplace_back(infos[i].pPrinterName);
    EXPECT_EQ(infos[i].pServerName, nullptr);
    EXPECT_TRUE(infos[i].Attributes & PRINTER_ATTRIBUTE_LOCAL);
  }
  // Order counts here: the printer from SetUp comes first, then the one added above.
  EXPECT_EQ(names, (std::vector<std::u16string>{kPrinter, u"KALP 9011 (2)"}));
}

}  // namespace
