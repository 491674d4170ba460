// Private DEVMODE version conversion: each older version's bytes up to "0140".
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/devmode_convert.h"
#include "core_harness.h"

namespace {

using coretest::CoreHarness;
using coretest::countOf;

using Bytes = std::vector<BYTE>;

const coretest::Settings kLogErrors = coretest::logAt(4);
constexpr DWORD kV0010 = 0x30313030, kV0020 = 0x30323030, kV0030 = 0x30333030, kV0040 = 0x30343030,
                kV0140 = 0x30343130;

// A record of one version: header, then a body of that version's size.
Bytes record(DWORD version, size_t bodyBytes, BYTE fill = 0) {
  Bytes bytes(12 + bodyBytes, fill);
  const DWORD header[] = {static_cast<DWORD>(bytes.size()), 0x46424644, version};
  std::memcpy(bytes.data(), header, sizeof(header));
  return bytes;
}

// Body offsets, as the layout tables count them.
void put16(Bytes& r, size_t body, WORD value) { std::memcpy(r.data() + 12 + body, &value, 2); }
void put32(Bytes& r, size_t body, DWORD value) { std::memcpy(r.data() + 12 + body, &value, 4); }
void putText(Bytes& r, size_t body, const std::u16string& text) {
  std::memcpy(r.data() + 12 + body, text.data(), text.size() * 2);
}
WORD get16(const Bytes& r, size_t body) {
  WORD value;
  std::memcpy(&value, r.data() + 12 + body, 2);
  return value;
}
DWORD get32(const Bytes& r, size_t body) {
  DWORD value;
  std::memcpy(&value, r.data() + 12 + body, 4);
  return value;
}
std::u16string getText(const Bytes& r, size_t body, size_t chars) {
  std::u16string text(chars, u'\0');
  std::memcpy(text.data(), r.data() + 12 + body, chars * 2);
  return text.substr(0, text.find(u'\0'));
}

// Each record's own bytes unless given: the input's as readable, the output's as the host's buffer.
BOOL convert(Bytes& out, const Bytes& in, DWORD buffer = 0, DWORD inBytes = 0) {
  if (buffer == 0) buffer = static_cast<DWORD>(out.size());
  if (inBytes == 0) inBytes = static_cast<DWORD>(in.size());
  return convertOemDevmode(reinterpret_cast<OemDevmodeHeader*>(out.data()),
                           reinterpret_cast<const OemDevmodeHeader*>(in.data()), inBytes, buffer);
}

// The "0020" / "0030" fields common to both.
void fill0020(Bytes& r) {
  put16(r, 0, 9011);
  putText(r, 2, u"old text");
  put32(r, 132, 0x0000244D);
  put16(r, 136, 0x0305);
  put16(r, 138, 0x0001);
  putText(r, 140, u"Quarterly");
  putText(r, 424, u" report");
  put16(r, 450, 0x0A1E);
}

TEST(DevmodeConvertTest, From0020KeepsWhatExisted) {
  CoreHarness core(kLogErrors);
  Bytes in = record(kV0020, 504);
  fill0020(in);
  Bytes out = record(kV0140, 316, 0xEE);
  ASSERT_TRUE(convert(out, in));
  const Bytes header = record(kV0140, 316);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 12), Bytes(header.begin(), header.begin() + 12));
  EXPECT_EQ(get16(out, 0), 9011);
  EXPECT_EQ(get32(out, 20), 0x0000244Du);
  EXPECT_EQ(get16(out, 24), 0x0305);
  EXPECT_EQ(get16(out, 26), 0x0001);
  EXPECT_EQ(getText(out, 28, 25), u"Quarterly report");
  EXPECT_EQ(get16(out, 78), 0x0A1E);
  EXPECT_EQ(getText(out, 80, 32), u"");
  EXPECT_EQ(get32(out, 144), 0u);
  EXPECT_EQ(get32(out, 148), 0u);
  for (size_t i = 188; i < 316; ++i) ASSERT_EQ(out[12 + i], 0) << "body byte " << i;
  EXPECT_FALSE(core.logExists());
}

TEST(DevmodeConvertTest, From0030AlsoKeepsTheCustomSize) {
  CoreHarness core(kLogErrors);
  Bytes in = record(kV0030, 764);
  fill0020(in);
  putText(in, 508, u"Postcard wide");
  put32(in, 572, 100000);
  put32(in, 576, 148000);
  Bytes out = record(kV0140, 316);
  ASSERT_TRUE(convert(out, in));
  EXPECT_EQ(getText(out, 80, 32), u"Postcard wide");
  EXPECT_EQ(get32(out, 144), 100000u);
  EXPECT_EQ(get32(out, 148), 148000u);
  EXPECT_EQ(getText(out, 28, 25), u"Quarterly report");
}

TEST(DevmodeConvertTest, From0010TakesOnlyWordsOfOne) {
  CoreHarness core(kLogErrors);
  struct Case {
    WORD docMon;
    WORD staple;
    DWORD flags;
  } const cases[] = {{1, 1, 0x3}, {2, 1, 0x2}, {1, 0, 0x1}, {0, 2, 0x0}};
  for (const auto& c : cases) {
    Bytes in = record(kV0010, 788);
    put16(in, 0, 9011);
    putText(in, 2, u"old text");
    put16(in, 132, c.docMon);
    put16(in, 134, c.staple);
    put16(in, 786, 0x0407);
    Bytes out = record(kV0140, 316, 0xEE);
    ASSERT_TRUE(convert(out, in));
    EXPECT_EQ(get32(out, 20), c.flags) << c.docMon << "/" << c.staple;
    EXPECT_EQ(get16(out, 0), 9011);
    EXPECT_EQ(get16(out, 24), 0x0407);
    EXPECT_EQ(getText(out, 28, 25), u"");
  }
}

TEST(DevmodeConvertTest, OnlyTheStepsUpToTheOutputsVersionRun) {
  CoreHarness core(kLogErrors);
  Bytes in = record(kV0010, 788);
  put16(in, 0, 42);
  putText(in, 2, std::u16string(64, u'x'));
  put16(in, 132, 1);
  put16(in, 786, 0x0102);
  Bytes out = record(kV0020, 504, 0xEE);
  const Bytes header(out.begin(), out.begin() + 12);
  ASSERT_TRUE(convert(out, in));
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 12), header);
  EXPECT_EQ(get16(out, 0), 42);
  EXPECT_EQ(getText(out, 2, 64), std::u16string(64, u'x'));
  EXPECT_EQ(get16(out, 130), 0);
  EXPECT_EQ(get32(out, 132), 0x1u);
  EXPECT_EQ(get16(out, 136), 0x0102);
  for (size_t i = 138; i < 504; ++i) ASSERT_EQ(out[12 + i], 0) << "body byte " << i;
}

TEST(DevmodeConvertTest, DocumentNameIsJoinedAndCutTo25Characters) {
  CoreHarness core(kLogErrors);
  Bytes in = record(kV0020, 504);
  putText(in, 140, std::u16string(20, u'a'));
  putText(in, 424, std::u16string(10, u'b'));
  put16(in, 450, 0x0C00);
  Bytes out = record(kV0140, 316);
  ASSERT_TRUE(convert(out, in));
  EXPECT_EQ(getText(out, 28, 25), std::u16string(20, u'a') + std::u16string(5, u'b'));
  EXPECT_EQ(get16(out, 78), 0x0C00) << "the start time behind the full field is intact";
}

TEST(DevmodeConvertTest, From0040GrowsByZeros) {
  CoreHarness core(kLogErrors);
  Bytes in = record(kV0040, 188, 0x01);
  Bytes out = record(kV0140, 316, 0xEE);
  ASSERT_TRUE(convert(out, in));
  for (size_t i = 0; i < 188; ++i) ASSERT_EQ(out[12 + i], 0x01) << "body byte " << i;
  for (size_t i = 188; i < 316; ++i) ASSERT_EQ(out[12 + i], 0) << "body byte " << i;
}

TEST(DevmodeConvertTest, CurrentVersionIsCopiedAndStrangersAreLeftAlone) {
  CoreHarness core(kLogErrors);
  Bytes in = record(kV0140, 316, 0x3C);
  Bytes out = record(kV0140, 316, 0xEE);
  ASSERT_TRUE(convert(out, in));
  EXPECT_EQ(out, in);

  Bytes stranger = record(kV0020, 504, 0x3C);
  stranger[4] = 'X';
  Bytes untouched = record(kV0140, 316, 0xEE);
  const Bytes before = untouched;
  EXPECT_TRUE(convert(untouched, stranger));
  EXPECT_EQ(untouched, before);
  EXPECT_FALSE(core.logExists());
  EXPECT_FALSE(convertOemDevmode(nullptr, reinterpret_cast<const OemDevmodeHeader*>(in.data()), 328, 328));
}

TEST(DevmodeConvertTest, DamagedRecordsAreRefusedAndLogged) {
  auto withSize = [](Bytes r, DWORD size) {
    std::memcpy(r.data(), &size, 4);
    return r;
  };
  struct Case {
    const char* what;
    Bytes in;
    Bytes out;
    DWORD buffer;
    const char* logged;
    DWORD inBytes = 0;  // 0: the input's own size
  } const cases[] = {
      {"input size not its version's", withSize(record(kV0020, 504), 400), record(kV0140, 316), 516,
       "input record version 30323030 of 400 bytes refused (buffer 516)."},
      {"input larger than its bytes", record(kV0030, 764), record(kV0140, 316), 328,
       "input record version 30333030 of 776 bytes refused (buffer 700).", 700},
      {"output larger than the buffer", record(kV0020, 504), record(kV0140, 316), 327,
       "output record version 30343130 of 328 bytes refused (buffer 327)."},
      {"current output larger than the buffer", record(kV0140, 316), record(kV0140, 316), 327,
       "output record version 30343130 of 328 bytes refused (buffer 327)."},
      {"unknown version", record(0x30353030, 316), record(kV0140, 316), 328,
       "input record version 30353030 of 328 bytes refused (buffer 328)."},
      {"current version of another size", withSize(record(kV0140, 316), 300), record(kV0140, 316), 328,
       "input record version 30343130 of 300 bytes refused (buffer 328)."},
      {"no header in the input", record(kV0140, 316), record(kV0140, 316), 328,
       "a buffer of 8 bytes holds no header.", 8},
      {"no header in the buffer", record(kV0140, 316), record(kV0140, 316), 8,
       "a buffer of 8 bytes holds no header."},
      {"output older than the input", record(kV0030, 764), record(kV0020, 504), 776,
       "Unknown OEM Private DEVMODE signature."},
      {"output of an unknown version", record(kV0020, 504), record(0x31343130, 316), 516,
       "Unknown OEM Private DEVMODE signature."},
      {"output size not its version's", record(kV0020, 504), withSize(record(kV0140, 316), 516), 516,
       "output record version 30343130 of 516 bytes refused (buffer 516)."},
  };
  for (const auto& c : cases) {
    CoreHarness core(kLogErrors);
    Bytes out = c.out;
    for (size_t i = 12; i < out.size(); ++i) out[i] = 0xEE;
    const Bytes before = out;
    EXPECT_FALSE(convert(out, c.in, c.buffer, c.inBytes)) << c.what;
    EXPECT_EQ(out, before) << c.what;
    const std::string log = core.logText();
    EXPECT_EQ(countOf(log, "QVPS[ERROR]: devmode_convert("), 1u) << c.what << "\n" << log;
    EXPECT_EQ(countOf(log, c.logged), 1u) << c.what << "\n" << log;
  }
}

// The host's conversion request: the older record inside an input DEVMODE,
// behind 128 bytes of the host driver's own part, into the 328 bytes of the
// current record that the host's buffer holds.
struct Request {
  Bytes input;
  OemDevmode out;
  OEMDMPARAM param{};

  explicit Request(const Bytes& record) : input(sizeof(DEVMODEW) + 128 + record.size(), 0) {
    auto* dm = reinterpret_cast<DEVMODEW*>(input.data());
    dm->dmSize = sizeof(DEVMODEW);
    dm->dmDriverExtra = static_cast<WORD>(128 + record.size());
    std::memcpy(input.data() + sizeof(DEVMODEW) + 128, record.data(), record.size());
    EXPECT_TRUE(initOemDevmode(&out));
    param.cbSize = sizeof(param);
    param.pPublicDMIn = dm;
    param.pOEMDMIn = input.data() + sizeof(DEVMODEW) + 128;
    param.pOEMDMOut = &out;
    param.cbBufSize = OEMDEVMODE_SIZE;
  }
  std::string text(const char* keyword) {
    char value[64] = {};
    DWORD type = 0;
    return getDevmodeField(&out, keyword, &type, value, sizeof(value)) ? value : "(unreadable)";
  }
};

TEST(DevmodeConvertTest, ADelayed0020JobKeepsItsJobTypeStartTimeAndNameInTheHostsBuffer) {
  CoreHarness core(kLogErrors);
  Bytes in = record(kV0020, 504);
  put16(in, 0, 9011);
  put32(in, 132, OEMDM_FLAG_USEDOCMON | OEMDM_FLAG_JOB_DELAY);
  putText(in, 140, u"Quarterly");
  putText(in, 424, u" report");
  put16(in, 450, 0x0A1E);
  Request request(in);
  ASSERT_TRUE(convertOemDmRequest(&request.param));
  EXPECT_TRUE(isCurrentOemDevmode(&request.out));
  EXPECT_EQ(request.text("$JobType"), "Delay");
  DWORD start = 0;
  DWORD type = 0;
  ASSERT_TRUE(getDevmodeField(&request.out, "$StartPrintTime", &type, &start, sizeof(start)));
  EXPECT_EQ(start, 0x0A1Eu);
  EXPECT_EQ(std::u16string(request.out.szDocumentName), u"Quarterly report");
  EXPECT_EQ(getPrinterType(&request.out), 9011);
  EXPECT_FALSE(core.logExists());
}

TEST(DevmodeConvertTest, EveryOlderVersionConvertsIntoTheHostsBuffer) {
  const std::pair<DWORD, size_t> versions[] = {{kV0010, 788}, {kV0020, 504}, {kV0030, 764}, {kV0040, 188}};
  for (const auto& [version, body] : versions) {
    CoreHarness core(kLogErrors);
    Bytes in = record(version, body);
    put16(in, 0, 9011);
    Request request(in);
    EXPECT_TRUE(convertOemDmRequest(&request.param)) << std::hex << version;
    EXPECT_EQ(getPrinterType(&request.out), 9011) << std::hex << version;
    EXPECT_FALSE(core.logExists()) << std::hex << version;
  }
}

TEST(DevmodeConvertTest, TheInputDevmodeBoundsTheRecord) {
  CoreHarness core(kLogErrors);
  Request request(record(kV0030, 764));
  // The DEVMODE claims fewer driver-extra bytes than the record's size.
  reinterpret_cast<DEVMODEW*>(request.input.data())->dmDriverExtra = 128 + 700;
  const OemDevmode before = request.out;
  EXPECT_FALSE(convertOemDmRequest(&request.param));
  EXPECT_EQ(std::memcmp(&request.out, &before, sizeof(before)), 0);
  EXPECT_EQ(countOf(core.logText(), "input record version 30333030 of 776 bytes refused (buffer 700)."), 1u);
  request.param.pOEMDMIn = nullptr;
  EXPECT_FALSE(convertOemDmRequest(&request.param));
}

TEST(DevmodeConvertTest, BodySizes) {
  const std::pair<DWORD, DWORD> cases[] = {{kV0010, 788}, {kV0020, 504}, {kV0030, 764},
                                           {kV0040, 188}, {kV0140, 316}, {0x30313130, 0}};
  for (const auto& [version, size] : cases) EXPECT_EQ(getOemBodySize(version), size) << std::hex << version;
}

}  // namespace
