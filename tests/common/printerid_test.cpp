// Printer ID and port helpers over one local printer of a fresh machine.
#include <windows.h>
#include <rpc.h>
#include <winspool.h>

#include <sim/spooler.h>
#include <sim/uuid.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/memory.h"
#include "common/portinfo.h"
#include "common/printerid.h"
#include "core_harness.h"
#include "damaged_printer_ids.h"
#include "test_printer.h"

namespace {

constexpr char16_t kPrinter[] = u"KALP 4150";
constexpr char16_t kOther[] = u"KALP 4150 (2)";
constexpr char16_t kDriver[] = u"KALP 4150 PS";
// The same ID as kGuid, in text form. Both must be changed together, since the tests store one and
// compare with the other.
constexpr char16_t kIdText[] = u"0b6f3e2a-1c4d-4e5f-8a9b-0c1d2e3f4a5b";
constexpr GUID kGuid = {0x0b6f3e2a, 0x1c4d, 0x4e5f, {0x8a, 0x9b, 0x0c, 0x1d, 0x2e, 0x3f, 0x4a, 0x5b}};
// Differs from kGuid, so a test can tell whether the caller's buffer was overwritten.
constexpr GUID kOtherGuid = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

using testsupport::textBytes;

// Each test starts with its own harness and one printer on a network port. IDs and ports are
// planted as printer data, and results are read back from the simulated spooler instead of through
// the functions under test.
class PrinterIdTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(core.attached()); }
  // Takes any type and raw bytes, so that damaged values can be stored as well; the size passed on
  // is in bytes.
  void setData(const char16_t* name, DWORD type, const std::vector<BYTE>& data) {
    printer.setData(name, type, data.data(), static_cast<DWORD>(data.size()));
  }
  // A missing value and one of another type both give "(none)". The text is read up to its zero
  // character.
  std::u16string storedText(const char16_t* name, const char16_t* printerName = kPrinter) {
    auto value = sim::printerDataValue(printerName, name);
    if (!value || value->type != REG_SZ) return u"(none)";
    return std::u16string(reinterpret_cast<const char16_t*>(value->data.data()));
  }

  // Must stay above the printer: members are built in this order and destroyed in reverse.
  coretest::CoreHarness core{coretest::logAt(1)};
  TestPrinter printer{{.name = kPrinter, .driver = kDriver, .portName = u"IP_192.168.0.5"}};
};

// The buffer goes in with a different GUID and must come back with the stored one. A caller's GUID
// is thus used only when the printer has no ID yet.
TEST_F(PrinterIdTest, ExistingIdIsNeverChanged) {
  setData(u"OEMPrinterID", REG_SZ, textBytes(kIdText));
  GUID guid = kOtherGuid;
  EXPECT_TRUE(ensurePrinterId(printer, &guid));
  EXPECT_EQ(std::memcmp(&guid, &kGuid, sizeof(GUID)), 0);
  EXPECT_EQ(storedText(u"OEMPrinterID"), kIdText);
}

// The ID comes from the caller's GUID if it has one, otherwise from UuidCreate, and is then both
// stored and handed back. RPC_S_UUID_LOCAL_ONLY still counts as success; a real failure must leave
// nothing stored.
TEST_F(PrinterIdTest, NewIdFromCallerOrFromUuidCreate) {
  struct Case {
    const char* name;
    bool given;
    GUID guid;
    RPC_STATUS status;
    bool ok;
    std::u16string stored;
  } const cases[] = {
      {"given", true, kGuid, RPC_S_OK, true, kIdText},
      {"all zero is none", true, {}, RPC_S_OK, true, kIdText},
      {"no buffer", false, {}, RPC_S_OK, true, kIdText},
      {"local only counts", false, {}, RPC_S_UUID_LOCAL_ONLY, true, kIdText},
      {"create fails", false, {}, RPC_S_UUID_NO_ADDRESS, false, u"(none)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the ID of the previous case would be found and kept, and the case would not
    // create one.
    DeletePrinterDataW(printer, const_cast<LPWSTR>(u"OEMPrinterID"));
    if (c.status == RPC_S_UUID_NO_ADDRESS) {
      sim::failUuidCreate(c.status);
    } else {
      // Clears a failure set earlier before the next UUID and its status are planted.
      sim::failUuidCreate(RPC_S_OK);
      sim::setUuidSequence({kGuid}, c.status);
    }
    GUID guid = c.guid;
    EXPECT_EQ(ensurePrinterId(printer, c.given ? &guid : nullptr), c.ok);
    // The value cannot be predicted here, so only the length of a GUID text without braces is
    // checked, and the table's stored text goes unused.
    if (c.status == RPC_S_UUID_LOCAL_ONLY) {
      EXPECT_EQ(storedText(u"OEMPrinterID").size(), 36u);  // a random one comes with that status
    } else {
      EXPECT_EQ(storedText(u"OEMPrinterID"), c.stored);
    }
    if (c.given && c.ok && c.status == RPC_S_OK) {
      EXPECT_EQ(std::memcmp(&guid, &kGuid, sizeof(GUID)), 0);
    }
  }
  // With UuidCreate working again, the call below can fail only because of the null printer.
  sim::failUuidCreate(RPC_S_OK);
  EXPECT_FALSE(ensurePrinterId(nullptr, nullptr));
}

TEST_F(PrinterIdTest, DamagedIdIsRefusedAndLogged) {
  // The shared samples are built around a length limit of their own. If it drifted from the real
  // one, they would no longer test the boundary.
  static_assert(testsupport::kCoreIdChars == PRINTERID_CHARS);
  size_t refused = 0;
  for (const auto& c : testsupport::storedPrinterIds()) {
    SCOPED_TRACE(c.name);
    setData(u"OEMPrinterID", c.type, c.data);
    // The prefilled text shows that a refused ID leaves the caller's buffer untouched.
    WCHAR buffer[PRINTERID_CHARS] = u"kept";
    // The size is passed in bytes, not characters.
    EXPECT_EQ(readPrinterId(printer, buffer, sizeof(buffer)), !c.coreRefuses);
    if (c.coreRefuses) {
      EXPECT_EQ(std::u16string(buffer), u"kept");
      refused++;
    } else {
      EXPECT_EQ(textBytes(buffer), c.data);
    }
  }
  // Exactly one log entry per refused value; an entry for an accepted one would also break the
  // count.
  EXPECT_EQ(coretest::countOf(core.logText(), "Damaged OEMPrinterID"), refused);
}

// The second printer has no ID and gets no entry, so two printers give a count of 1. The caller
// frees the list with memFree. With no printers left the result is null, not an empty list.
TEST_F(PrinterIdTest, ListHoldsTheIdsOfLocalPrinters) {
  ASSERT_TRUE(sim::addPrinter({.name = kOther, .driverName = kDriver}));
  setData(u"OEMPrinterID", REG_SZ, textBytes(kIdText));
  PrinterIdList* list = listLocalPrinterIds();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->dwCount, 1u);
  EXPECT_EQ(std::u16string(printerIdAt(list, 0)), kIdText);
  EXPECT_TRUE(memFree(list));

  ASSERT_TRUE(sim::removePrinter(kPrinter));
  ASSERT_TRUE(sim::removePrinter(kOther));
  EXPECT_EQ(listLocalPrinterIds(), nullptr);
}

// Whatever is not recognised as a local port counts as a network port. The match is strict: "COM3"
// lacks the colon, "lpt1:" is in lower case, and "USB01" and "USB0012" do not have exactly three
// digits, so all four give TRUE.
TEST(PortInfoTest, NetworkPortClasses) {
  struct Case {
    const char16_t* port;
    BOOL network;
  } const cases[] = {
      {u"FILE:", FALSE},   {u"COM3:", FALSE},         {u"COM3", TRUE},     {u"QVUSB001", FALSE},
      {u"USB001", FALSE},  {u"USB001,USB002", FALSE}, {u"USB0012", TRUE},  {u"USB01", TRUE},
      {u"NE01:", TRUE},    {u"LPT12:", FALSE},        {u"lpt1:", TRUE},    {u"IP_192.168.0.5", TRUE},
  };
  // Any handle that is not null will do here. With a null one even "NE01:" gives FALSE.
  HANDLE any = reinterpret_cast<HANDLE>(1);
  for (const auto& c : cases) EXPECT_EQ(isNetworkPort(any, c.port), c.network) << sim::toUtf8(c.port);
  EXPECT_FALSE(isNetworkPort(nullptr, u"NE01:"));
  EXPECT_FALSE(isNetworkPort(any, nullptr));
}

// A match needs the prefix, at least one digit and a closing colon, with nothing else between
// them.
TEST(PortInfoTest, PortPattern) {
  struct Case {
    const char16_t* port;
    const char16_t* prefix;
    BOOL match;
  } const cases[] = {
      {u"COM1:", u"COM", TRUE}, {u"LPT12:", u"LPT", TRUE}, {u"COM:", u"COM", FALSE},
      {u"COM1", u"COM", FALSE}, {u"COM1x:", u"COM", FALSE}, {u"LPT1:", u"COM", FALSE},
  };
  for (const auto& c : cases) EXPECT_EQ(matchesPortPattern(c.port, c.prefix), c.match) << sim::toUtf8(c.port);
}

// TRUE means that the port differs from the stored one and was written. "LPT1" equals the stored
// "lpt1:", so the old spelling stays. The steps build on each other and must keep their order.
TEST_F(PrinterIdTest, LastCheckedPortIgnoresCaseAndColon) {
  setData(u"OEMLastCheckedPort", REG_SZ, textBytes(u"lpt1:"));
  EXPECT_FALSE(updateLastCheckedPort(printer, u"LPT1"));
  EXPECT_EQ(storedText(u"OEMLastCheckedPort"), u"lpt1:");
  EXPECT_TRUE(updateLastCheckedPort(printer, u"COM1"));
  EXPECT_EQ(storedText(u"OEMLastCheckedPort"), u"COM1");
  setData(u"OEMLastCheckedPort", REG_BINARY, {1, 2, 3});  // not a text: no port checked yet
  EXPECT_TRUE(updateLastCheckedPort(printer, u"COM1"));
  EXPECT_FALSE(updateLastCheckedPort(nullptr, u"COM1"));
}

TEST_F(PrinterIdTest, PortProtocol) {
  // The cases run in order on one printer, each against the port left by the one before. The last
  // differs from its predecessor only in case, so nothing is updated and the protocol stays 16.
  struct Case {
    const char16_t* port;
    BOOL updated;
    DWORD protocol;
  } const cases[] = {
      {u"USB001", TRUE, 0}, {u"com1", TRUE, 0}, {u"IP_192.168.0.5", TRUE, 16}, {u"ip_192.168.0.5", FALSE, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(sim::toUtf8(c.port));
    EXPECT_EQ(updatePortProtocol(printer, c.port), c.updated);
    auto value = sim::printerDataValue(kPrinter, u"Protocol");
    // Stops the test before the copy below could read from a missing or shorter value.
    ASSERT_TRUE(value && value->data.size() == 4);
    DWORD protocol = 0;
    std::memcpy(&protocol, value->data.data(), 4);
    EXPECT_EQ(protocol, c.protocol);
  }
}

// FALSE is returned for a null handle as well as for a printer without the attribute.
TEST_F(PrinterIdTest, RawOnlyAttribute) {
  ASSERT_TRUE(sim::addPrinter({.name = kOther, .driverName = kDriver, .attributes = 0x1040}));
  EXPECT_TRUE(isRawOnlyPrinter(testsupport::PrinterHandle(kOther)));
  EXPECT_FALSE(isRawOnlyPrinter(printer));
  EXPECT_FALSE(isRawOnlyPrinter(nullptr));
}

TEST(PortInfoTest, NextStartTime) {
  FreshMachine machine;  // Tokyo, UTC + 9 hours
  // The first number is midnight of that date in UTC; Tokyo reaches its midnight nine hours
  // earlier.
  constexpr time_t kMidnightUtc = 1775001600 - 9 * 3600;  // 2026-04-01 00:00 local
  // The current minute still counts as today: at 8:00:17 a start at 8:00 stays on day 1, although
  // it is 17 seconds past, while at 8:01:00 it moves to day 2.
  struct Case {
    time_t now;
    int hour, minute;
    int day, expectHour, expectMinute;
  } const cases[] = {
      {kMidnightUtc + 23 * 3600 + 50 * 60, 0, 10, 2, 0, 10},
      {kMidnightUtc + 8 * 3600 + 17, 8, 0, 1, 8, 0},
      {kMidnightUtc + 8 * 3600 + 60, 8, 0, 2, 8, 0},
  };
  for (const auto& c : cases) {
    // The function takes the minute before the hour, the reverse of the table's order.
    struct tm* time = nextStartTime(c.now, c.minute, c.hour);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->tm_mday, c.day);
    // tm_mon counts from 0, so 3 is April.
    EXPECT_EQ(time->tm_mon, 3);
    EXPECT_EQ(time->tm_hour, c.expectHour);
    EXPECT_EQ(time->tm_min, c.expectMinute);
    EXPECT_EQ(time->tm_sec, 0);
  }
}

// Moving to the next day must carry over: 31 December leads to 1 January of the next year, and 28
// February to the 29th in 2028 but to 1 March in 2027.
TEST(PortInfoTest, NextStartTimeCrossesMonthsAndYears) {
  FreshMachine machine;  // Tokyo, UTC + 9 hours
  struct Date {
    int year, month, day, hour, minute;
  };
  struct Case {
    Date now;
    int hour, minute;
    Date start;
  } const cases[] = {
      {{2026, 12, 31, 9, 30}, 8, 0, {2027, 1, 1, 8, 0}},
      {{2026, 3, 10, 9, 30}, 9, 30, {2026, 3, 10, 9, 30}},
      {{2028, 2, 28, 23, 0}, 1, 0, {2028, 2, 29, 1, 0}},
      {{2027, 2, 28, 23, 0}, 1, 0, {2027, 3, 1, 1, 0}},
  };
  for (const auto& c : cases) {
    // The table holds local time, so nine hours are taken off below to get UTC. The 15 seconds
    // show that the result is set to second 0 and that 9:30:15 still yields 9:30 on the same day.
    const LONGLONG local = civilSeconds(c.now.year, c.now.month, c.now.day, c.now.hour, c.now.minute, 15);
    struct tm* time = nextStartTime(static_cast<time_t>(local - 9 * 3600), c.minute, c.hour);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(std::vector<int>({time->tm_year + 1900, time->tm_mon + 1, time->tm_mday, time->tm_hour, time->tm_min,
                                time->tm_sec}),
              std::vector<int>({c.start.year, c.start.month, c.start.day, c.start.hour, c.start.minute, 0}));
  }
}

}  // namespace
