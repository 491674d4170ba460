// The job attribute set: its defaults, typed items, the blob's round trip and
// damaged blobs, copies of the item block, and filling from the spooler and
// the printer data values.
#include "common/jobinfo.h"

#include <gtest/gtest.h>
#include <sim/identity.h>
#include <sim/machine.h>
#include <sim/spooler.h>
#include <windows.h>
#include <winspool.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/pdvalue.h"
#include "common/printerid.h"
#include "core_harness.h"
#include "test_printer.h"

namespace {

using Bytes = std::vector<BYTE>;
using Items = std::map<DWORD, std::string>;

// Opens the blob header. parseBlob expects it at offset 0 and makeBlob writes it unless a case
// passes another value, such as the one-lower signature in the damaged blobs.
constexpr DWORD kSignature = 0x51764A49;
constexpr char16_t kPrinter[] = u"KALP 4150";
constexpr char16_t kDriver[] = u"KALP 4150 PS";

// The item table: type and capacity of indexes 1..19.
struct ItemSpec {
  // The codes as the setter test uses them: 1 takes setWord, 2 setDword, 3 setBinary and 4
  // setString. 0 marks an index that holds no item.
  DWORD type;
  // Counted in bytes. For a string it includes the NUL, so an item of capacity 16 takes at most 15
  // single-byte characters.
  DWORD capacity;
};
// Entry 0 is a filler so that an item index can be used directly as the subscript. Valid
// subscripts end at 19, so code that tries index 20 has to test the range first.
const ItemSpec kItems[20] = {{0, 0},  {2, 4},   {4, 261}, {4, 257}, {4, 33}, {4, 16}, {4, 261},
                             {1, 2},  {1, 2},   {4, 129}, {4, 81},  {4, 64}, {4, 64}, {4, 64},
                             {4, 64}, {3, 536}, {4, 64},  {4, 64},  {4, 64}, {4, 129}};

// A text with its NUL, as a string item's bytes.
std::string z(const std::string& text) { return text + std::string(1, '\0'); }

// Copies instead of casting because entries are packed without padding. In a fresh set's blob the
// second entry starts at 16 + 12 + 5 = 33, which is no DWORD boundary.
DWORD dwordAt(const Bytes& bytes, size_t at) {
  DWORD value;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}
void putDword(Bytes& bytes, DWORD value) {
  const BYTE* p = reinterpret_cast<const BYTE*>(&value);
  bytes.insert(bytes.end(), p, p + 4);
}

// Reads a blob as the format defines it, checking its header and entry order.
Items parseBlob(const Bytes& blob) {
  Items items;
  EXPECT_GE(blob.size(), 16u);
  // The expectation above does not end the function, so this return keeps the header reads below
  // from running past a short blob.
  if (blob.size() < 16) return items;
  EXPECT_EQ(dwordAt(blob, 0), kSignature);
  EXPECT_EQ(dwordAt(blob, 4), 1u);
  // The fourth header DWORD counts the bytes after the 16-byte header, that is the entry headers
  // and their data together.
  EXPECT_EQ(dwordAt(blob, 12), blob.size() - 16);
  size_t at = 16;
  DWORD last = 0;
  // Walks by the entries' own lengths and leaves the header's count out of it, so that the
  // comparison at the end is an independent check. Each entry has a 12-byte header of index, type
  // and length.
  while (at + 12 <= blob.size()) {
    DWORD index = dwordAt(blob, at), type = dwordAt(blob, at + 4), length = dwordAt(blob, at + 8);
    // Strictly rising indexes rule out duplicates as well as disorder. Index 0 fails too, since
    // last starts at 0.
    EXPECT_GT(index, last);
    // The range test has to come first: && stops there for a bad index, so kItems is not read
    // outside its 20 entries.
    EXPECT_TRUE(index >= 1 && index <= 19 && type == kItems[index].type) << index << " type " << type;
    EXPECT_LE(at + 12 + length, blob.size());
    items[index] = std::string(reinterpret_cast<const char*>(blob.data() + at + 12), length);
    last = index;
    at += 12 + length;
  }
  // Fewer than 12 leftover bytes would end the loop without being looked at; this comparison makes
  // them a failure.
  EXPECT_EQ(at, blob.size());
  EXPECT_EQ(dwordAt(blob, 8), items.size());
  return items;
}

// Allocates exactly serializedSize() bytes and expects serialize() to report the same number, so
// every test that goes through here also checks that the two methods agree.
Bytes blobOf(const JobInfo& info) {
  Bytes blob(info.serializedSize());
  EXPECT_EQ(info.serialize(blob.data(), static_cast<DWORD>(blob.size())), blob.size());
  return blob;
}
Items itemsOf(const JobInfo& info) { return parseBlob(blobOf(info)); }

// Takes the record as raw bytes, so a comparison covers the whole structure, including whatever
// follows the terminators in its text fields.
std::string accountBytes(const JobAccountInfo& info) {
  return std::string(reinterpret_cast<const char*>(&info), sizeof(info));
}
JobAccountInfo defaultAccount() {
  JobAccountInfo info;
  resetJobAccountInfo(&info);
  return info;
}

// Checks that the harness is attached before a test body runs. The harness is a member, so each
// test gets its own and the log text read from it belongs to that test alone.
class JobInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(core.attached()); }
  coretest::CoreHarness core{coretest::logAt(1)};
};

TEST_F(JobInfoTest, FreshSetCarriesUserHostAndDefaultAccountRecord) {
  JobInfo info;
  ASSERT_TRUE(info.hasBlock());
  // The user and computer names are those the simulated machine reports when a test sets nothing.
  // Items that were not set have no entry in the blob at all.
  Items expected = {{3, z("sato")}, {5, z("KALPPC01")}, {15, accountBytes(defaultAccount())}};
  EXPECT_EQ(itemsOf(info), expected);
  // Header, then three entries of 12 bytes plus data: "sato" with its NUL is 5, "KALPPC01" with
  // its NUL is 9 and the account record is 536. Together that makes 602 bytes.
  EXPECT_EQ(info.serializedSize(), 16u + (12 + 5) + (12 + 9) + (12 + 536));
  EXPECT_EQ(dwordAt(Bytes(expected[15].begin(), expected[15].end()), 0), 0x1Cu);
  // An unset word reads as 0, so the value alone does not tell it from a stored 0; itemLength()
  // does.
  EXPECT_EQ(info.getWord(JOBINFO_PAGES_PER_SHEET), 0);
}

TEST_F(JobInfoTest, UserAndComputerNamesFallBackToTheirDefaults) {
  // The limits are in converted bytes with the NUL. 256 letters need 257 and just fit item 3,
  // while 257 letters do not. 200 double-byte characters need 401 and fail although they are
  // fewer. A 15-character computer name fills item 5's 16 bytes; one of 16 characters falls back.
  // A failed name does not affect the other item.
  struct Case {
    std::u16string user;
    std::u16string computer;
    uint32_t userError;
    uint32_t computerError;
    std::string item3;
    std::string item5;
  } const cases[] = {
      {u"\u4F50\u85E4", u"PC-15-CHARACTER", 0, 0, "\x8D\xB2\x93\xA1", "PC-15-CHARACTER"},
      {std::u16string(256, u'a'), u"PC-16-CHARACTERS", 0, 0, std::string(256, 'a'), "UnknownHost"},
      {std::u16string(257, u'a'), u"KALPPC01", 0, 0, "UnknownUser", "KALPPC01"},
      {std::u16string(200, u'\u4F50'), u"KALPPC01", 0, 0, "UnknownUser", "KALPPC01"},
      {u"sato", u"KALPPC01", ERROR_ACCESS_DENIED, 0, "UnknownUser", "KALPPC01"},
      {u"sato", u"KALPPC01", 0, ERROR_NOT_ENOUGH_MEMORY, "sato", "UnknownHost"},
  };
  for (const Case& c : cases) {
    // The names and errors have to be in place before the JobInfo below is built, because its
    // constructor reads them. Both errors are set in every round, so a failure from an earlier row
    // does not carry over.
    sim::Machine::current().setUserName(c.user);
    sim::Machine::current().setComputerName(c.computer);
    sim::setUserNameError(c.userError);
    sim::setComputerNameError(c.computerError);
    JobInfo info;
    EXPECT_EQ(info.getString(JOBINFO_USER), c.item3);
    EXPECT_EQ(info.getString(JOBINFO_HOST), c.item5);
  }
}

TEST_F(JobInfoTest, EveryItemTypeRoundTripsThroughTheBlob) {
  JobAccountInfo account = defaultAccount();
  account.dwFlags = 0x80000022;
  // The sizes are bytes of UTF-16 text with its terminator: "ito" is 4 units and so 8 bytes, and
  // the password below is 5 units and so 10.
  std::memcpy(account.szUserId, u"ito", 8);
  std::memcpy(account.szPopupChargePassword, u"Cg8Z", 10);
  JobInfo source;
  ASSERT_TRUE(source.setDword(JOBINFO_JOB_ID, 0x12345678));
  ASSERT_TRUE(source.setString(JOBINFO_DOCUMENT, "Quarterly report.pdf"));
  ASSERT_TRUE(source.setStringW(JOBINFO_USER, u"\u4F50\u85E4"));
  ASSERT_TRUE(source.setWord(JOBINFO_PAGES_PER_SHEET, 4));
  ASSERT_TRUE(source.setString(JOBINFO_OWNER_ATTRIBUTE, "@JOAU=@sato"));
  ASSERT_TRUE(source.setBinary(JOBINFO_ACCOUNT_INFO, &account));
  // An empty text is a set item holding just its NUL, so it travels in the blob with length 1. An
  // unset item has length 0 and is left out.
  ASSERT_TRUE(source.setString(JOBINFO_SECURE_PIN, ""));
  // 128 characters and the NUL fill the 129 bytes of item 19 exactly, which takes the largest
  // allowed length through the round trip.
  ASSERT_TRUE(source.setString(JOBINFO_MAIL_ADDRESS, std::string(128, 'm').c_str()));
  const Bytes blob = blobOf(source);

  JobInfo target;
  ASSERT_TRUE(target.load(blob.data(), static_cast<DWORD>(blob.size())));
  // Serializing the loaded set again has to give the same bytes, which covers every item at once.
  // The reads below then check that the getters interpret those bytes correctly.
  EXPECT_EQ(blobOf(target), blob);
  EXPECT_EQ(target.getDword(JOBINFO_JOB_ID), 0x12345678u);
  EXPECT_EQ(target.getWord(JOBINFO_PAGES_PER_SHEET), 4);
  EXPECT_STREQ(target.getString(JOBINFO_DOCUMENT), "Quarterly report.pdf");
  EXPECT_EQ(target.itemLength(JOBINFO_SECURE_PIN), 1u);
  EXPECT_EQ(target.itemLength(JOBINFO_MAIL_ADDRESS), 129u);
  WCHAR user[5];  // twice the item's 5 bytes
  ASSERT_TRUE(target.getStringW(JOBINFO_USER, user, sizeof(user)));
  EXPECT_EQ(std::u16string(user), u"\u4F50\u85E4");
  JobAccountInfo copied{};
  ASSERT_TRUE(target.copyBinary(JOBINFO_ACCOUNT_INFO, &copied, sizeof(copied)));
  EXPECT_EQ(accountBytes(copied), accountBytes(account));
  // Nothing in the source set this item, so loading must not have created it.
  EXPECT_EQ(target.itemLength(JOBINFO_RESERVED), 0u);
}

TEST_F(JobInfoTest, SettersKeepToTheirTypeAndCapacity) {
  JobInfo info;
  const JobAccountInfo account = defaultAccount();
  // Runs from 0 to 20 so that both neighbours of the valid range 1 to 19 are tried with every
  // setter. One JobInfo serves all rounds.
  for (DWORD index = 0; index <= 20; ++index) {
    SCOPED_TRACE(testing::Message() << "item " << index);
    // kItems has no entry 20, so an empty spec stands in for it. Type 0 then makes every setter
    // below expect a refusal.
    const ItemSpec spec = index <= 19 ? kItems[index] : ItemSpec{0, 0};
    EXPECT_EQ(info.setWord(index, 7) != FALSE, spec.type == 1);
    EXPECT_EQ(info.setDword(index, 7) != FALSE, spec.type == 2);
    EXPECT_EQ(info.setBinary(index, &account) != FALSE, spec.type == 3);
    const std::string fits(spec.capacity > 0 ? spec.capacity - 1 : 0, 's');
    // With its NUL this text needs one byte more than the capacity. For the indexes without an
    // item both texts are empty, and they are refused because of the index.
    const std::string tooLong(spec.capacity, 'l');
    EXPECT_FALSE(info.setString(index, tooLong.c_str()));
    EXPECT_EQ(info.setString(index, fits.c_str()) != FALSE, spec.type == 4);
    const Bytes bytes(spec.capacity + 1, 0);
    // The buffer really holds capacity + 1 bytes, so the refusal is due to the length and not to
    // the data.
    EXPECT_FALSE(info.setBytes(index, bytes.data(), spec.capacity + 1));
    EXPECT_FALSE(info.setBytes(index, nullptr, 0));
    // The reads come after the refused calls on purpose: the value stored earlier in the round has
    // to survive them. A getter of the wrong type gives the empty text, 0 or NULL.
    EXPECT_EQ(info.getString(index), spec.type == 4 ? fits : "");
    EXPECT_EQ(info.getWord(index), spec.type == 1 ? 7 : 0);
    EXPECT_EQ(info.getDword(index), spec.type == 2 ? 7u : 0u);
    EXPECT_EQ(info.getBinary(index) != nullptr, spec.type == 3);
    // Strings were filled to their limit and words, DWORDs and the record have a fixed size, so
    // every valid item's length equals its capacity.
    EXPECT_EQ(info.itemLength(index), spec.type == 4 ? spec.capacity : (spec.type == 0 ? 0 : spec.capacity));
  }
  EXPECT_FALSE(info.setString(JOBINFO_DOCUMENT, nullptr));
  EXPECT_FALSE(info.setStringW(JOBINFO_DOCUMENT, nullptr));
  EXPECT_FALSE(info.setBinary(JOBINFO_ACCOUNT_INFO, nullptr));
}

TEST_F(JobInfoTest, WideTextThatDoesNotFitOrConvertLeavesTheItem) {
  // Item 5 holds 16 bytes, counted after conversion. Seven double-byte characters and an "x" make
  // 15 bytes plus the NUL and fit; eight double-byte characters make 17 with the NUL and do not.
  // The last refused text is short enough but has a character the code page cannot express.
  struct Case {
    std::u16string text;
    bool stored;
  } const cases[] = {
      {u"ABCDEFGHIJKLMNO", true},
      {u"ABCDEFGHIJKLMNOP", false},
      {u"\u4F50\u4F50\u4F50\u4F50\u4F50\u4F50\u4F50x", true},
      {u"\u4F50\u4F50\u4F50\u4F50\u4F50\u4F50\u4F50\u4F50", false},
      {u"PC\U0001F600", false},
      {u"", true},
  };
  for (const Case& c : cases) {
    JobInfo info;
    // Kept as a std::string copy, because the pointer getString() returns may refer to storage
    // that the next call changes.
    const std::string before = info.getString(JOBINFO_HOST);
    EXPECT_EQ(info.setStringW(JOBINFO_HOST, c.text.c_str()) != FALSE, c.stored) << c.text.size();
    // 16 units are 32 bytes, twice the item's full 16, so the read has room in every row. The "?"
    // would show up if the call succeeded without writing.
    WCHAR back[16] = u"?";
    ASSERT_TRUE(info.getStringW(JOBINFO_HOST, back, sizeof(back)));
    EXPECT_EQ(std::u16string(back), c.stored ? c.text : u"KALPPC01");
    EXPECT_EQ(std::string(info.getString(JOBINFO_HOST)).empty(), c.stored && c.text.empty());
    if (!c.stored) {
      EXPECT_EQ(info.getString(JOBINFO_HOST), before);
    }
  }
}

TEST_F(JobInfoTest, WideReadNeedsTwiceTheItemLength) {
  JobInfo info;
  ASSERT_TRUE(info.setString(JOBINFO_DOCUMENT, "abc"));
  WCHAR buffer[8];
  // The size is in bytes. "abc" with its NUL is 4 bytes in the item and 8 as wide text, so 8 is
  // accepted and 7 is refused.
  EXPECT_TRUE(info.getStringW(JOBINFO_DOCUMENT, buffer, 8));
  EXPECT_EQ(std::u16string(buffer), u"abc");
  EXPECT_FALSE(info.getStringW(JOBINFO_DOCUMENT, buffer, 7));
  EXPECT_FALSE(info.getStringW(JOBINFO_DOCUMENT, nullptr, 8));
  EXPECT_FALSE(info.getStringW(JOBINFO_JOB_ID, buffer, sizeof(buffer)));
  // An unset item reads as the empty text.
  EXPECT_TRUE(info.getStringW(JOBINFO_PORT, buffer, 2));
  EXPECT_EQ(buffer[0], 0);
}

TEST_F(JobInfoTest, CopyBinaryNeedsTheWholeRecord) {
  JobInfo info;
  // One byte longer than the record. The fill value shows whether a refused call wrote anything
  // and whether the good one wrote past 536 bytes.
  Bytes buffer(537, 0xA5);
  EXPECT_FALSE(info.copyBinary(JOBINFO_ACCOUNT_INFO, buffer.data(), 535));
  EXPECT_EQ(buffer[0], 0xA5);
  EXPECT_FALSE(info.copyBinary(JOBINFO_ACCOUNT_INFO, nullptr, 536));
  // A string item is refused even with a large enough buffer, since the call is for items of type
  // 3.
  EXPECT_FALSE(info.copyBinary(JOBINFO_DOCUMENT, buffer.data(), 536));
  ASSERT_TRUE(info.copyBinary(JOBINFO_ACCOUNT_INFO, buffer.data(), 536));
  EXPECT_EQ(std::memcmp(buffer.data(), info.getBinary(JOBINFO_ACCOUNT_INFO), 536), 0);
  EXPECT_EQ(buffer[536], 0xA5);
}

TEST_F(JobInfoTest, SerializeRefusesASmallerBuffer) {
  JobInfo info;
  const DWORD size = info.serializedSize();
  Bytes buffer(size, 0xA5);
  EXPECT_EQ(info.serialize(buffer.data(), size - 1), 0u);
  // Compares the whole buffer: a refused call must not leave a partial blob behind, not even the
  // header.
  EXPECT_EQ(buffer, Bytes(size, 0xA5));
  EXPECT_EQ(info.serialize(nullptr, size), 0u);
  EXPECT_EQ(info.serialize(buffer.data(), size), size);
}

// One entry of a hand-made blob; the declared length defaults to the bytes' size.
struct Entry {
  DWORD index;
  std::string bytes;
  // Set when the entry shall declare a length other than that of the bytes that follow it.
  std::optional<DWORD> length = std::nullopt;
  std::optional<DWORD> type = std::nullopt;
};

// Builds the blob the way serialize() lays it out, but with the signature, version, count and
// entry fields open to damage. Indexes need not rise and may lie outside the table.
Bytes makeBlob(const std::vector<Entry>& entries, DWORD signature = kSignature, DWORD version = 1,
               std::optional<DWORD> count = std::nullopt) {
  Bytes blob;
  putDword(blob, signature);
  putDword(blob, version);
  putDword(blob, count.value_or(static_cast<DWORD>(entries.size())));
  // Holds the place of the data size, which is known and written once all entries are appended.
  putDword(blob, 0);
  for (const Entry& e : entries) {
    putDword(blob, e.index);
    // An index above 19 gets the string type, which keeps the lookup inside kItems.
    putDword(blob, e.type.value_or(e.index <= 19 ? kItems[e.index].type : 4));
    putDword(blob, e.length.value_or(static_cast<DWORD>(e.bytes.size())));
    blob.insert(blob.end(), e.bytes.begin(), e.bytes.end());
  }
  DWORD data = static_cast<DWORD>(blob.size() - 16);
  std::memcpy(blob.data() + 12, &data, 4);
  return blob;
}

TEST_F(JobInfoTest, DamagedBlobsLoadWhatIsValidAndNothingElse) {
  struct Case {
    const char* name;
    Bytes blob;
    // Bytes taken off the end of the blob. The header keeps its original data size, so the cut
    // cases also show that a mismatch there does not stop the valid entries from loading.
    size_t cut;
    bool loads;
    // What differs from a fresh set after loading. An entry that is invalid but lies within the
    // blob is skipped and reading goes on; one that runs past the end stops the reading, so "port"
    // behind it is not taken, but items stored earlier stay.
    Items changed;
  };
  const Entry doc{2, z("doc")}, prn{4, z("prn")}, port{6, z("port")};
  // A complete entry for item 6 with 5 bytes of data, to be hidden in item 9's text at offset 28
  // of the blob. The entry after it has its data at offset 57 and declares 0xFFFFFFE3 bytes; added
  // in 32 bits that gives 28. Item 9 itself ends at the first NUL, right after the byte 6.
  Bytes hiddenEntry;
  for (DWORD field : {6u, 4u, 5u}) putDword(hiddenEntry, field);
  const std::string hidden = std::string(hiddenEntry.begin(), hiddenEntry.end()) + z("port");
  const Case cases[] = {
      {"short header", makeBlob({doc}), makeBlob({doc}).size() - 15, false, {}},
      {"wrong signature", makeBlob({doc}, 0x51764A48), 0, false, {}},
      {"version 2", makeBlob({doc}, kSignature, 2), 0, false, {}},
      {"version 0", makeBlob({doc}, kSignature, 0), 0, false, {}},
      {"no entries", makeBlob({}), 0, true, {}},
      {"entry past the end", makeBlob({doc, {4, z("prn"), 100}, port}), 0, true, {{2, z("doc")}}},
      {"entry header cut", makeBlob({doc, prn}), 8, true, {{2, z("doc")}}},
      {"entry bytes cut", makeBlob({doc, prn}), 1, true, {{2, z("doc")}}},
      // In 32 bits the second entry's end would wrap onto the entry hidden in the first one's bytes.
      {"length wrapping 32 bits",
       makeBlob({{9, hidden}, {4, z("prn"), 0xFFFFFFE3}}, kSignature, 1, 3),
       0,
       true,
       {{9, std::string("\x06\0", 2)}}},
      {"more entries counted than present", makeBlob({doc}, kSignature, 1, 5), 0, true, {{2, z("doc")}}},
      {"fewer entries counted than present", makeBlob({doc, prn}, kSignature, 1, 1), 0, true, {{2, z("doc")}}},
      {"unterminated string", makeBlob({{2, "docu"}, prn}), 0, true, {{4, z("prn")}}},
      {"unterminated string at capacity", makeBlob({{5, "ABCDEFGHIJKLMNOP"}, prn}), 0, true, {{4, z("prn")}}},
      {"index outside the table", makeBlob({{0, z("x")}, {20, z("y")}, prn}), 0, true, {{4, z("prn")}}},
      {"entry over its capacity", makeBlob({{5, z("ABCDEFGHIJKLMNOP")}, prn}), 0, true, {{4, z("prn")}}},
      {"type field not compared", makeBlob({{3, z("ito"), std::nullopt, 2}}), 0, true, {{3, z("ito")}}},
      {"bytes behind the NUL", makeBlob({{2, z("ab") + "cd"}}), 0, true, {{2, z("ab")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobInfo info;
    // Taken before loading, so the defaults of a fresh set are part of the expectation: a refused
    // or damaged blob must leave them alone.
    Items expected = itemsOf(info);
    for (const auto& [index, bytes] : c.changed) expected[index] = bytes;
    const DWORD size = static_cast<DWORD>(c.blob.size() - c.cut);
    // Only the given length is readable: ASan catches a read behind it.
    Bytes exact(c.blob.begin(), c.blob.begin() + size);
    EXPECT_EQ(info.load(exact.data(), size) != FALSE, c.loads);
    EXPECT_EQ(itemsOf(info), expected);
  }
  JobInfo info;
  // The size would cover a header, so the refusal comes from the null pointer.
  EXPECT_FALSE(info.load(nullptr, 16));
}

TEST_F(JobInfoTest, BlobAtAnOddAddressLoads) {
  JobInfo source;
  ASSERT_TRUE(source.setDword(JOBINFO_JOB_ID, 42));
  ASSERT_TRUE(source.setWord(JOBINFO_PAGES_PER_SHEET, 2));
  const Bytes blob = blobOf(source);
  // One spare byte in front moves the blob to an odd address, so the loader cannot count on
  // aligned DWORDs or words.
  Bytes shifted(blob.size() + 1);
  std::memcpy(shifted.data() + 1, blob.data(), blob.size());
  JobInfo target;
  ASSERT_TRUE(target.load(shifted.data() + 1, static_cast<DWORD>(blob.size())));
  EXPECT_EQ(target.getDword(JOBINFO_JOB_ID), 42u);
  EXPECT_EQ(target.getWord(JOBINFO_PAGES_PER_SHEET), 2);
}

TEST_F(JobInfoTest, BlockCopiesWholeAndRefusesAStrangeBlock) {
  JobInfo source;
  ASSERT_TRUE(source.setString(JOBINFO_DOCUMENT, "copied"));
  // Built from the other set's block instead of from the machine's names, so every item has to
  // come across, not just the changed one.
  JobInfo copy(source.block());
  ASSERT_TRUE(copy.hasBlock());
  EXPECT_EQ(itemsOf(copy), itemsOf(source));

  // Each row changes one field in an otherwise good block. Item descriptors are 20 bytes long,
  // with type at 4, capacity at 8, data offset at 12 and the set flag at 16. For item 4 the data
  // offset is therefore at 4 * 20 + 12 = 92 from aItems.
  struct Damage {
    const char* name;
    size_t offset;  // a DWORD or byte of the block
    DWORD value;
    bool byte;
  } const damages[] = {
      {"total size", 0, sizeof(JobInfoBlock) + 1, false},
      {"data offset of item 4", offsetof(JobInfoBlock, aItems) + 4 * 20 + 12, 600, false},
      {"capacity of item 2", offsetof(JobInfoBlock, aItems) + 2 * 20 + 8, 2000, false},
      {"type of item 15", offsetof(JobInfoBlock, aItems) + 15 * 20 + 4, 4, false},
      {"set flag of item 6", offsetof(JobInfoBlock, aItems) + 6 * 20 + 16, 2, true},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    Bytes block(reinterpret_cast<const BYTE*>(source.block()),
                reinterpret_cast<const BYTE*>(source.block()) + source.blockSize());
    // The flag is written as a single byte so that its neighbours stay as they were and the flag
    // alone is wrong.
    if (d.byte) {
      block[d.offset] = static_cast<BYTE>(d.value);
    } else {
      std::memcpy(block.data() + d.offset, &d.value, 4);
    }
    JobInfo refused(reinterpret_cast<const JobInfoBlock*>(block.data()));
    // A refused block leaves the object without one, and each call below has to cope with that:
    // setters fail, strings read as empty and sizes are 0.
    EXPECT_FALSE(refused.hasBlock());
    EXPECT_FALSE(refused.setString(JOBINFO_DOCUMENT, "x"));
    EXPECT_STREQ(refused.getString(JOBINFO_DOCUMENT), "");
    EXPECT_EQ(refused.serializedSize(), 0u);
    Bytes buffer(64);
    EXPECT_EQ(refused.serialize(buffer.data(), 64), 0u);
    // Comes from the intact source, so load() fails for want of a block and not because of the
    // blob.
    const Bytes blob = blobOf(source);
    EXPECT_FALSE(refused.load(blob.data(), static_cast<DWORD>(blob.size())));
  }
}

class JobInfoPrinterTest : public JobInfoTest {
 protected:
  void SetUp() override {
    JobInfoTest::SetUp();
    ASSERT_TRUE(ensurePrinterId(admin, nullptr));
  }
  // A member of the derived fixture, so the printer is set up after the harness in the base class
  // and taken down before it.
  TestPrinter admin{{.name = kPrinter, .driver = kDriver, .portName = u"IP_10.1.2.3"}};
};

TEST_F(JobInfoPrinterTest, PrinterAndJobFillTheirItems) {
  // Exactly two leading backslashes are removed from the job's machine name; a single one is kept.
  // An empty machine name leaves the host item as the constructor filled it.
  struct Case {
    std::u16string machine;
    std::string host;
  } const cases[] = {
      {u"\\\\CLIENT07", "CLIENT07"},
      {u"\\CLIENT07", "\\CLIENT07"},
      {u"", "KALPPC01"},
  };
  for (const Case& c : cases) {
    DWORD job = sim::addJob(kPrinter, {.document = u"report.txt", .userName = u"ito", .machineName = c.machine});
    ASSERT_NE(job, 0u);
    JobInfo info;
    ASSERT_TRUE(info.fromPrinterAndJob(admin, job));
    EXPECT_EQ(info.getDword(JOBINFO_JOB_ID), job);
    EXPECT_STREQ(info.getString(JOBINFO_DOCUMENT), "report.txt");
    EXPECT_STREQ(info.getString(JOBINFO_USER), "ito");
    EXPECT_EQ(info.getString(JOBINFO_HOST), c.host);
    EXPECT_STREQ(info.getString(JOBINFO_PRINTER), "KALP 4150");
    EXPECT_STREQ(info.getString(JOBINFO_PORT), "IP_10.1.2.3");
  }
}

TEST_F(JobInfoPrinterTest, FailedReadsLeaveTheItems) {
  JobInfo info;
  EXPECT_FALSE(info.fromPrinterAndJob(nullptr, 5));
  // Without a printer even the job id passed in is not stored.
  EXPECT_EQ(info.itemLength(JOBINFO_JOB_ID), 0u);
  // There is no job 999. The call reports failure, yet the id and the printer's own items are
  // filled in, while the user keeps its default because the job could not be read.
  EXPECT_FALSE(info.fromPrinterAndJob(admin, 999));
  EXPECT_EQ(info.getDword(JOBINFO_JOB_ID), 999u);
  EXPECT_STREQ(info.getString(JOBINFO_PRINTER), "KALP 4150");
  EXPECT_STREQ(info.getString(JOBINFO_USER), "sato");

  // A printer name of 33 bytes does not fit item 4.
  const std::u16string longName(33, u'P');
  ASSERT_TRUE(sim::addPrinter({.name = longName, .driverName = kDriver}));
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(longName.c_str()), &printer, nullptr));
  JobInfo other;
  // A name that does not fit its item is no failure: the item stays unset, the port is still read
  // and the call returns TRUE.
  EXPECT_TRUE(other.fromPrinter(printer));
  EXPECT_EQ(other.itemLength(JOBINFO_PRINTER), 0u);
  EXPECT_STREQ(other.getString(JOBINFO_PORT), "FILE:");
  ClosePrinter(printer);
}

TEST_F(JobInfoPrinterTest, OwnerComesFromTheSourceItsModeNames) {
  // The printer source gives the printer's owner even with mode 2. For the user source the mode
  // decides: 2, 5 and 8 take the user's name and password, while 0, 1, 3 and 4 take the printer's.
  struct Case {
    DWORD source;
    WORD mode;
    const char* owner;
    const char* password;
  } const cases[] = {
      {PDSOURCE_PRINTER, 2, "printer owner", "Cg8Z"}, {PDSOURCE_USER, 0, "printer owner", "Cg8Z"},
      {PDSOURCE_USER, 1, "printer owner", "Cg8Z"},    {PDSOURCE_USER, 3, "printer owner", "Cg8Z"},
      {PDSOURCE_USER, 4, "printer owner", "Cg8Z"},    {PDSOURCE_USER, 2, "user owner", "6B35KQ=="},
      {PDSOURCE_USER, 5, "user owner", "6B35KQ=="},   {PDSOURCE_USER, 8, "user owner", "6B35KQ=="},
  };
  PDValue value(admin);
  ASSERT_TRUE(value.setJobOwnerName(u"printer owner", PDSOURCE_PRINTER));
  ASSERT_TRUE(value.setJobOwnerPassword(u"Cg8Z", PDSOURCE_PRINTER));
  ASSERT_TRUE(value.setJobOwnerName(u"user owner", PDSOURCE_USER));
  ASSERT_TRUE(value.setJobOwnerPassword(u"6B35KQ==", PDSOURCE_USER));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "source " << c.source << " mode " << c.mode);
    // The mode is stored with the printer in every row, also where the owner is then read from the
    // user source.
    ASSERT_TRUE(value.setSpecifyJobOwner(c.mode, PDSOURCE_PRINTER));
    JobInfo info;
    info.fromPrinterData(&value, c.source);
    EXPECT_STREQ(info.getString(JOBINFO_OWNER_NAME), c.owner);
    EXPECT_STREQ(info.getString(JOBINFO_OWNER_PASSWORD), c.password);
    // Filling the owner leaves the account record as the constructor reset it.
    EXPECT_EQ(info.itemLength(JOBINFO_ACCOUNT_INFO), 536u);
    EXPECT_EQ(info.getBinary(JOBINFO_ACCOUNT_INFO)[0], 0x1C);
  }
}

TEST_F(JobInfoPrinterTest, SecurePrintAndMailItemsAndNoSecretInTheLog) {
  PDValue value(admin);
  ASSERT_TRUE(value.setSecurePrintUserName(u"secure user", PDSOURCE_PRINTER));
  ASSERT_TRUE(value.setSecurePrintPin(u"Wl9JRQ==", PDSOURCE_PRINTER));
  ASSERT_TRUE(value.setJobOwnerPassword(u"GwwJAhwCCBU=", PDSOURCE_PRINTER));
  ASSERT_TRUE(value.setMailAddress(u"sato@example.jp", PDSOURCE_PRINTER));
  JobInfo quiet;
  quiet.fromPrinterData(&value, PDSOURCE_PRINTER);
  EXPECT_STREQ(quiet.getString(JOBINFO_SECURE_USER), "secure user");
  EXPECT_STREQ(quiet.getString(JOBINFO_SECURE_PIN), "Wl9JRQ==");
  // The address is stored but the item stays unset until mail notification is switched on below.
  EXPECT_EQ(quiet.itemLength(JOBINFO_MAIL_ADDRESS), 0u) << "mail notification is off";

  ASSERT_TRUE(value.setMailNotifyEnabled(TRUE, PDSOURCE_PRINTER));
  JobInfo mailed;
  mailed.fromPrinterData(&value, PDSOURCE_PRINTER);
  EXPECT_STREQ(mailed.getString(JOBINFO_MAIL_ADDRESS), "sato@example.jp");

  // A mail address too long for its read is logged; the secrets never are.
  ASSERT_TRUE(value.setMailAddress(std::u16string(300, u'm').c_str(), PDSOURCE_PRINTER));
  JobInfo failed;
  failed.fromPrinterData(&value, PDSOURCE_PRINTER);
  EXPECT_EQ(failed.itemLength(JOBINFO_MAIL_ADDRESS), 0u);
  const std::string log = core.logText();
  // This message has to be found first: it proves that the log was being written, without which
  // the two searches below would pass on an empty log.
  EXPECT_NE(log.find("Insufficient buffer size"), std::string::npos);
  EXPECT_EQ(log.find("Wl9JRQ=="), std::string::npos);
  EXPECT_EQ(log.find("GwwJAhwCCBU="), std::string::npos);
}

// The five texts expected in the record's normal fields; the popup fields are not compared.
struct AccountExpect {
  DWORD flags;
  std::u16string user, account, password, chargeUser, chargePassword;
};

// Fills ten text fields with values made of the prefix and a name of their own. A text in a result
// thus tells both which record and which field it came from: "g-puser" is the given record's popup
// user.
JobAccountInfo accountWith(DWORD flags, const std::u16string& prefix) {
  JobAccountInfo info = defaultAccount();
  info.dwFlags = flags;
  auto put = [&](WCHAR* field, const char16_t* name) {
    std::u16string text = prefix + name;
    // Copies the terminator too: "p-user" is 6 units, so 7 * 2 = 14 bytes. There is no length
    // check, so prefix and name must stay within the smallest field.
    std::memcpy(field, text.c_str(), (text.size() + 1) * 2);
  };
  put(info.szUserId, u"user");
  put(info.szAccountId, u"acct");
  put(info.szPassword, u"pass");
  put(info.szChargeUserId, u"charge");
  put(info.szChargePassword, u"cpass");
  put(info.szPopupUserId, u"puser");
  put(info.szPopupAccountId, u"pacct");
  put(info.szPopupPassword, u"ppass");
  put(info.szPopupChargeUserId, u"pcuser");
  put(info.szPopupChargePassword, u"pcpass");
  return info;
}

TEST_F(JobInfoPrinterTest, AccountRecordTakesThePerJobValues) {
  // Source 1, or account mode 1, uses the given record. With source 2 and mode 0 a stored record
  // with flags 0x1C wins, as in the fifth row; stored flags 0x02 or 0x22 let the given record
  // through again. In the record used, 0x02 moves the popup user, account and password to the
  // normal fields and empties the charge fields; 0x22 moves the popup charge pair and resets the
  // others.
  struct Case {
    DWORD source;
    DWORD accountMode;
    DWORD printerFlags;
    DWORD givenFlags;
    AccountExpect expect;
  } const cases[] = {
      {1, 0, 0x1C, 0x1C, {0x1C, u"g-user", u"g-acct", u"g-pass", u"g-charge", u"g-cpass"}},
      {1, 0, 0x1C, 0x02, {0x02, u"g-puser", u"g-pacct", u"g-ppass", u"", u""}},
      {1, 0, 0x1C, 0x22, {0x22, u"UnknownUser", u"", u"", u"g-pcuser", u"g-pcpass"}},
      {2, 1, 0x1C, 0x02, {0x02, u"g-puser", u"g-pacct", u"g-ppass", u"", u""}},
      {2, 0, 0x1C, 0x02, {0x1C, u"p-user", u"p-acct", u"p-pass", u"p-charge", u"p-cpass"}},
      {2, 0, 0x22, 0x02, {0x02, u"g-puser", u"g-pacct", u"g-ppass", u"", u""}},
      {2, 0, 0x02, 0x22, {0x22, u"UnknownUser", u"", u"", u"g-pcuser", u"g-pcpass"}},
  };
  PDValue value(admin);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "source " << c.source << " mode " << c.accountMode << " flags " << c.printerFlags
                                    << "/" << c.givenFlags);
    // Mode and stored record must be in the printer's data before setAccountInfo() is called,
    // since it reads both through value.
    ASSERT_TRUE(value.setJobAccountMode(c.accountMode, PDSOURCE_PRINTER));
    JobAccountInfo stored = accountWith(c.printerFlags, u"p-");
    ASSERT_TRUE(value.setJobAccountInfo(&stored, PDSOURCE_PRINTER));
    JobAccountInfo given = accountWith(c.givenFlags, u"g-");
    JobInfo info;
    ASSERT_TRUE(info.setAccountInfo(&given, &value, c.source));
    JobAccountInfo got{};
    ASSERT_TRUE(info.copyBinary(JOBINFO_ACCOUNT_INFO, &got, sizeof(got)));
    EXPECT_EQ(got.dwFlags, c.expect.flags);
    EXPECT_EQ(std::u16string(got.szUserId), c.expect.user);
    EXPECT_EQ(std::u16string(got.szAccountId), c.expect.account);
    EXPECT_EQ(std::u16string(got.szPassword), c.expect.password);
    EXPECT_EQ(std::u16string(got.szChargeUserId), c.expect.chargeUser);
    EXPECT_EQ(std::u16string(got.szChargePassword), c.expect.chargePassword);
  }
}

TEST_F(JobInfoPrinterTest, AccountingModelReadsTheStoredRecordInsteadOfTheOwner) {
  PDValue value(admin);
  // With this capability set, fromPrinterData() fills the account record and skips the owner
  // items, which is why the owner name stored next must not turn up.
  ASSERT_TRUE(value.setCapability(0x20000));
  ASSERT_TRUE(value.setJobOwnerName(u"printer owner", PDSOURCE_PRINTER));
  JobAccountInfo stored = accountWith(0x02, u"u-");
  ASSERT_TRUE(value.setJobAccountMode(1, PDSOURCE_PRINTER));
  // The record is stored for the user while the mode sits with the printer. Its flags 0x02 make
  // the popup texts the effective ones, so "u-puser" ends up in the normal user field, as it does
  // with setAccountInfo().
  ASSERT_TRUE(value.setJobAccountInfo(&stored, PDSOURCE_USER));
  JobInfo info;
  info.fromPrinterData(&value, PDSOURCE_USER);
  EXPECT_EQ(info.itemLength(JOBINFO_OWNER_NAME), 0u);
  JobAccountInfo got{};
  ASSERT_TRUE(info.copyBinary(JOBINFO_ACCOUNT_INFO, &got, sizeof(got)));
  EXPECT_EQ(got.dwFlags, 0x02u);
  EXPECT_EQ(std::u16string(got.szUserId), u"u-puser");
  EXPECT_EQ(std::u16string(got.szPassword), u"u-ppass");
}

}  // namespace
