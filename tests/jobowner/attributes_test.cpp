// The N-up attribute "@NLPP=", and the length protocol and argument checks
// that every string export shares.
#include <functional>

#include "owner_library.h"

namespace jobowner_test {
namespace {

TEST_F(JobOwnerTest, NupTextsByCode) {
  const char* const kTexts[] = {"1", "N2", "N4", "N6", "N8", "N9", "N16", "P2", "P4", "P8", "P9", "P16", "N32"};
  for (WORD code = 0; code < 13; ++code) {
    Answer a = answerOf([&](LPSTR o, WORD* l, WORD* e) { return VLGetHJCLStringOfNup(code, o, l, e); });
    EXPECT_EQ(a.result, 1) << a;
    EXPECT_EQ(a.err, VLERR_NONE);
    EXPECT_EQ(a.out, std::string("@NLPP=") + kTexts[code]);
  }
  for (WORD code : {WORD(13), WORD(0xFFFF)}) {
    Answer a = answerOf([&](LPSTR o, WORD* l, WORD* e) { return VLGetHJCLStringOfNup(code, o, l, e); });
    EXPECT_EQ(a.result, 0);
    EXPECT_EQ(a.err, VLERR_UNKNOWN_NUP);
    EXPECT_EQ(a.out, "");
  }
}

using StringCall = std::function<int(JobOwnerTest&, LPSTR, WORD*, WORD*)>;

struct StringExport {
  const char* name;
  StringCall call;
  size_t length;  // of its attribute on the default machine
};

void PrintTo(const StringExport& e, std::ostream* os) { *os << e.name; }

// One call of every string export; the default machine has user "sato" on
// "KALPPC01" at 192.168.10.21.
const StringExport kStringExports[] = {
    {"FromInputA",
     [](JobOwnerTest& t, LPSTR o, WORD* l, WORD* e) {
       return t.VLGetHJCLStringOfJobOwnerFromInputA(1, "sato", 1, 0, o, l, e);
     },
     11},
    {"FromInputExA",
     [](JobOwnerTest& t, LPSTR o, WORD* l, WORD* e) {
       return t.VLGetHJCLStringOfJobOwnerFromInputExA(2, "sato", 1, 0, o, l, 0, e);
     },
     12},
    {"FromInputWithIPA",
     [](JobOwnerTest& t, LPSTR o, WORD* l, WORD* e) {
       return t.VLGetHJCLStringOfJobOwnerFromInputWithIPA(4, "sato", 1, 0, o, "~0A000001", l, e);
     },
     25},
    {"FromInputWithIPExA",
     [](JobOwnerTest& t, LPSTR o, WORD* l, WORD* e) {
       return t.VLGetHJCLStringOfJobOwnerFromInputWithIPExA(255, "sato", 1, 0, o, nullptr, l, 0, e);
     },
     25},
    {"FromInputW",
     [](JobOwnerTest& t, LPSTR o, WORD* l, WORD* e) {
       return t.VLGetHJCLStringOfJobOwnerFromInputW(5, u"sato", 1, 0, o, l, e);
     },
     10},
    {"FromInputExW",
     [](JobOwnerTest& t, LPSTR o, WORD* l, WORD* e) {
       return t.VLGetHJCLStringOfJobOwnerFromInputExW(3, u"sato", 1, 0, o, l, 0, e);
     },
     13},
    {"FromUserHostName",
     [](JobOwnerTest& t, LPSTR o, WORD* l, WORD* e) {
       return t.VLGetHJCLStringOfJobOwnerStringFromUserHostName(1, 1, 0, o, l, e);
     },
     20},
    {"FromUserHostNameEx",
     [](JobOwnerTest& t, LPSTR o, WORD* l, WORD* e) {
       return t.VLGetHJCLStringOfJobOwnerStringFromUserHostNameEx(5, 1, 0, o, l, 0, e);
     },
     10},
    {"FromUserHostNameWithIP",
     [](JobOwnerTest& t, LPSTR o, WORD* l, WORD* e) {
       return t.VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIP(4, 1, 0, o, "", l, e);
     },
     25},
    {"FromUserHostNameWithIPEx",
     [](JobOwnerTest& t, LPSTR o, WORD* l, WORD* e) {
       return t.VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIPEx(255, 1, 0, o, nullptr, l, 0, e);
     },
     36},
    {"HostNameEx",
     [](JobOwnerTest& t, LPSTR o, WORD* l, WORD* e) {
       return t.VLGetHJCLStringOfHostNameEx(1, o, l, 0, e);
     },
     14},
    {"HostAddress",
     [](JobOwnerTest& t, LPSTR o, WORD* l, WORD* e) {
       return t.VLGetHJCLStringOfHostAddress(o, l, e);
     },
     15},
    {"Nup",
     [](JobOwnerTest& t, LPSTR o, WORD* l, WORD* e) {
       return t.VLGetHJCLStringOfNup(11, o, l, e);
     },
     9},
};

class LengthProtocolTest : public JobOwnerTest, public ::testing::WithParamInterface<StringExport> {
 protected:
  Answer run(WORD capacity, bool withOut = true) {
    return answerOf(
        [&](LPSTR out, WORD* len, WORD* err) { return GetParam().call(*this, withOut ? out : nullptr, len, err); },
        capacity);
  }
};

TEST_P(LengthProtocolTest, ShortBufferAsksForTheSizeAndTheSecondCallFits) {
  const WORD length = static_cast<WORD>(GetParam().length);
  Answer fits = run(kOutSize);
  ASSERT_EQ(fits.result, 1) << fits;
  EXPECT_EQ(fits.len, length) << fits;
  EXPECT_EQ(fits.out.size(), length);
  for (WORD capacity : {WORD(0), WORD(1), length}) {
    SCOPED_TRACE(capacity);
    Answer small = run(capacity);
    EXPECT_EQ(small.result, 0);
    EXPECT_EQ(small.err, VLERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(small.len, length + 1);
    EXPECT_EQ(small.out, "");  // nothing written
  }
  Answer exact = run(length + 1);
  EXPECT_EQ(exact.result, 1) << exact;
  EXPECT_EQ(exact.len, length);
  EXPECT_EQ(exact.out, fits.out);
  expectSocketsReleased();
}

TEST_P(LengthProtocolTest, MissingBuffersAreRefused) {
  const WORD length = static_cast<WORD>(GetParam().length);
  Answer noOut = run(kOutSize, false);
  EXPECT_EQ(noOut.result, 0);
  EXPECT_EQ(noOut.err, VLERR_BAD_ARGUMENT);
  Answer noOutSmall = run(length, false);  // the size is checked first
  EXPECT_EQ(noOutSmall.err, VLERR_BUFFER_TOO_SMALL);
  char out[kOutSize];
  WORD err = kUnwritten;
  EXPECT_EQ(GetParam().call(*this, out, nullptr, &err), 0);
  EXPECT_EQ(err, VLERR_BAD_ARGUMENT);
  WORD len = kOutSize;
  EXPECT_EQ(GetParam().call(*this, out, &len, nullptr), 0);
  EXPECT_EQ(len, kOutSize);
}

INSTANTIATE_TEST_SUITE_P(Exports, LengthProtocolTest, ::testing::ValuesIn(kStringExports));

}  // namespace
}  // namespace jobowner_test
