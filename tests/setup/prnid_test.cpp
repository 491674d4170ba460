// QvpsCreatePRNID: an existing ID is kept, a new one comes from the caller or
// from UuidCreate, and printers that do not open are refused.
#include <rpc.h>

#include <sim/uuid.h>

#include "damaged_printer_ids.h"
#include "setup/setupstore.h"
#include "setup_harness.h"

namespace {

using setuptest::kPrinter;
using setuptest::kPrinterW;

constexpr char16_t kIdText[] = u"0b6f3e2a-1c4d-4e5f-8a9b-0c1d2e3f4a5b";
constexpr GUID kGuid = {0x0b6f3e2a, 0x1c4d, 0x4e5f, {0x8a, 0x9b, 0x0c, 0x1d, 0x2e, 0x3f, 0x4a, 0x5b}};
constexpr GUID kOtherGuid = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

bool sameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

class CreatePrnIdTest : public setuptest::SetupHelperTest {};

TEST_F(CreatePrnIdTest, ExistingIdIsNeverReplaced) {
  storeIdValue(REG_SZ, textBytes(kIdText));
  GUID guid = kOtherGuid;
  EXPECT_TRUE(createPrnId(kPrinter, &guid));
  EXPECT_TRUE(sameGuid(guid, kGuid));  // the caller receives the stored ID
  EXPECT_TRUE(createPrnId(kPrinter, nullptr));
  EXPECT_EQ(storedId(), kIdText);

  // A stored text that is no GUID is still the printer's ID: kept, buffer untouched.
  storeIdValue(REG_SZ, textBytes(u"printer-7"));
  guid = kOtherGuid;
  EXPECT_TRUE(createPrnId(kPrinter, &guid));
  EXPECT_TRUE(sameGuid(guid, kOtherGuid));
  EXPECT_EQ(storedId(), u"printer-7");
}

TEST_F(CreatePrnIdTest, NewIdComesFromTheCallerOrFromUuidCreate) {
  struct Case {
    const char* name;
    bool given;
    GUID guid;
    RPC_STATUS status;
    bool ok;
  } const cases[] = {
      {"given", true, kGuid, RPC_S_OK, true},
      {"all zero gets a new UUID", true, {}, RPC_S_OK, true},
      {"no buffer", false, {}, RPC_S_OK, true},
      {"local only counts as success", true, {}, RPC_S_UUID_LOCAL_ONLY, true},
      {"create fails", true, {}, RPC_S_UUID_NO_ADDRESS, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(sim::removePrinter(kPrinterW));
    ASSERT_TRUE(addPrinter(kPrinterW));
    sim::failUuidCreate(c.status == RPC_S_UUID_NO_ADDRESS ? c.status : RPC_S_OK);
    sim::setUuidSequence({kGuid}, c.status);
    GUID guid = c.guid;
    EXPECT_EQ(createPrnId(kPrinter, c.given ? &guid : nullptr), c.ok);
    EXPECT_EQ(storedId(), c.ok ? kIdText : u"(none)");
    if (c.given) {
      EXPECT_EQ(sameGuid(guid, kGuid), c.ok);
    }
  }
}

TEST_F(CreatePrnIdTest, NewUuidIsStoredInItsTextForm) {
  GUID guid{};
  ASSERT_TRUE(createPrnId(kPrinter, &guid));
  RPC_WSTR text = nullptr;
  ASSERT_EQ(UuidToStringW(&guid, &text), RPC_S_OK);
  EXPECT_EQ(storedId(), std::u16string(text));
  RpcStringFreeW(&text);
  auto value = sim::printerDataValue(kPrinterW, setuptest::kIdValue);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->data.size(), 37u * sizeof(char16_t));  // 36 characters and the terminator
  EXPECT_FALSE(sameGuid(guid, GUID{}));
}

// Values that cannot name one per-user key are no ID: a new one replaces them.
// The others are the printer's ID, kept as they are.
TEST_F(CreatePrnIdTest, DamagedValueIsReplacedByANewId) {
  static_assert(testsupport::kSetupIdBytes == SETUP_ID_BYTES);
  for (const auto& c : testsupport::storedPrinterIds()) {
    SCOPED_TRACE(c.name);
    storeIdValue(c.type, c.data);
    sim::setUuidSequence({kGuid});
    GUID guid{};
    EXPECT_TRUE(createPrnId(kPrinter, &guid));
    auto value = sim::printerDataValue(kPrinterW, setuptest::kIdValue);
    ASSERT_TRUE(value.has_value());
    if (c.setupRefuses) {
      EXPECT_EQ(storedId(), kIdText);
      EXPECT_TRUE(sameGuid(guid, kGuid));
    } else {
      EXPECT_EQ(value->data, c.data);
      EXPECT_TRUE(sameGuid(guid, GUID{}));  // the kept text is no GUID
    }
  }
}

TEST_F(CreatePrnIdTest, PrinterThatDoesNotOpenGetsNoId) {
  GUID guid = kOtherGuid;
  EXPECT_FALSE(createPrnId(nullptr, &guid));
  EXPECT_FALSE(createPrnId("No Such Printer", &guid));
  sim::setAdministrator(false);  // no administrative access: the ID cannot be written
  EXPECT_FALSE(createPrnId(kPrinter, &guid));
  EXPECT_TRUE(sameGuid(guid, kOtherGuid));
  EXPECT_EQ(storedId(), u"(none)");
}

}  // namespace
