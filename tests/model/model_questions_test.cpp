// The model library's questions through its export OupmFunction, in both
// builds: what each id writes into the caller's out record, and what it leaves.
#include <gtest/gtest.h>
#include <sim/machine.h>
#include <sim/modules.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <ostream>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "common/modelquery.h"
#include "common/textrule.h"
#include "fresh_machine.h"

namespace {

using Entry = void(WINAPI*)(DWORD, DWORD, PVOID, PVOID);

constexpr DWORD k4150D = 9011;
constexpr DWORD kUnknownType = 4242;
constexpr BYTE kFill = 0xCC;

struct Build {
  const char* builtPath;
  const char* name;
  const char* modelLibrary;
};
void PrintTo(const Build& build, std::ostream* out) { *out << build.name; }
const Build kBuilds[] = {{"kalpdrvj.fpl", "Newer64", "kalzm03.dll"}, {"w32x86/kalpdrvj.fpl", "Older32", "kalzm02.dll"}};

class ModelQuestions : public ::testing::TestWithParam<Build> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim::installModule(GetParam().builtPath, u"C:\\Model\\"));
    module = LoadLibraryW(u"C:\\Model\\kalpdrvj.fpl");
    ASSERT_NE(module, nullptr);
    entry = reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(GetProcAddress(module, "OupmFunction")));
    ASSERT_NE(entry, nullptr);
  }
  void TearDown() override {
    if (module) FreeLibrary(module);
  }
  DWORD supported(DWORD type, DWORD testedId) const {
    DWORD answer = 0xCCCCCCCC;
    entry(OUPF_FUNCID_ISSUPPORTFUNC, type, reinterpret_cast<PVOID>(static_cast<ULONG_PTR>(testedId)), &answer);
    return answer;
  }

  FreshMachine machine;
  HMODULE module = nullptr;
  Entry entry = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Builds, ModelQuestions, ::testing::ValuesIn(kBuilds),
                         [](const auto& info) { return std::string(info.param.name); });

// The in argument of a question: nothing, a value passed as the pointer, bytes
// (texts and multi-strings), a capacity passed by pointer, or a paper query.
struct Capacity {
  DWORD bytes;
};
using In = std::variant<std::monostate, ULONG_PTR, std::string, Capacity, PaperMediaQuery>;

// Texts one after another, each with its NUL, and the list's final NUL.
std::string multiSz(std::initializer_list<std::string_view> texts) {
  std::string bytes;
  for (std::string_view t : texts) bytes.append(t).push_back('\0');
  bytes.push_back('\0');
  return bytes;
}

std::vector<BYTE> word(WORD value) { return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8)}; }
std::vector<BYTE> dword(DWORD value) {
  std::vector<BYTE> bytes(4);
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}
std::vector<BYTE> text(std::string_view value) {
  std::vector<BYTE> bytes(value.begin(), value.end());
  bytes.push_back(0);
  return bytes;
}
const std::vector<BYTE> kNothing;
// One keyword with its NUL and the list's final NUL: 26 bytes.
const std::vector<BYTE> kTrayKeywords = text(std::string_view("QVPaperTrayConfiguration\0", 25));

struct Question {
  const char* what;
  DWORD id;
  DWORD type;
  In in;
  std::vector<BYTE> written;  // the first bytes of out; every other byte keeps its fill
};

const Question kQuestions[] = {
    {"id 0 tests id 1 for any type", OUPF_FUNCID_ISSUPPORTFUNC, kUnknownType, ULONG_PTR{1}, dword(1)},
    {"id 0 does not report id 4", OUPF_FUNCID_ISSUPPORTFUNC, k4150D, ULONG_PTR{4}, dword(0)},
    {"id 0 reports id 1007", OUPF_FUNCID_ISSUPPORTFUNC, k4150D, ULONG_PTR{1007}, dword(1)},
    {"id 0 of the zero row", OUPF_FUNCID_ISSUPPORTFUNC, kUnknownType, ULONG_PTR{1001}, dword(0)},
    {"product name", QVPS_MDLQUERY_GETPRINTERTYPE, 0, std::string("Color Lumaprint 4150D"), word(9011)},
    {"product name in other case", QVPS_MDLQUERY_GETPRINTERTYPE, 0, std::string("color lumaprint 4150d"), word(0)},
    {"product name with a blank", QVPS_MDLQUERY_GETPRINTERTYPE, 0, std::string("Color Lumaprint 4150D "), word(0)},
    {"product name missing", QVPS_MDLQUERY_GETPRINTERTYPE, k4150D, std::monostate{}, word(0)},
    {"pair feature without pairs", OUPF_FUNCID_GETPAIRFEATURE, k4150D, std::monostate{}, text("")},
    {"not-pair option without pairs", OUPF_FUNCID_ISNOTPAIROPTION, k4150D, std::string("Tray1"), dword(0)},
    {"paper source of the form table", OUPF_FUNCID_GETPAPERSOURCECODE, k4150D, std::string("*UseFormTrayTable"),
     word(0)},
    {"paper source without a table", OUPF_FUNCID_GETPAPERSOURCECODE, k4150D, std::string("Tray1"), word(11)},
    {"paper media without tables", OUPF_FUNCID_GETPAPERMEDIACODE, k4150D, PaperMediaQuery{"Tray1", "Plain"}, word(11)},
    {"paper media of the form table", OUPF_FUNCID_GETPAPERMEDIACODE, k4150D,
     PaperMediaQuery{"*UseFormTrayTable", "Plain"}, word(0)},
    {"job-control dialect", OUPF_FUNCID_GETSUPPORTTYPE_JCL, k4150D, std::monostate{}, word(3)},
    {"type in the low 16 bits only", OUPF_FUNCID_GETSUPPORTTYPE_JCL, 0x10000 | k4150D, std::monostate{}, word(3)},
    {"document-server type", OUPF_FUNCID_GETSUPPORTTYPE_VESTREL, k4150D, std::monostate{}, word(0)},
    {"secure-print type", OUPF_FUNCID_GETSUPPORTTYPE_SECUREPRINT, k4150D, std::monostate{}, word(7)},
    {"secure-print type of the zero row", OUPF_FUNCID_GETSUPPORTTYPE_SECUREPRINT, kUnknownType, std::monostate{},
     word(0)},
    {"hard-disk keyword", OUPF_FUNCID_GETHARDDISKKEYWORD, k4150D, std::monostate{}, text("TVHardDisk")},
    {"hard-disk keyword of the zero row", OUPF_FUNCID_GETHARDDISKKEYWORD, kUnknownType, std::monostate{}, text("")},
    {"hard disk not standard", OUPF_FUNCID_ISHARDDISKSTANDARD, k4150D, std::monostate{}, dword(0)},
    {"user-size feature without pairs", OUPF_FUNCID_GETUSERSIZEFEATURE, k4150D, std::monostate{}, text("")},
    {"user-size option without pairs", OUPF_FUNCID_ISUSERSIZEOPTION, k4150D, std::string("Custom"), dword(0)},
    {"device option count", OPMP_FUNCID_GETDEVICEOPTIONNUM, k4150D, std::monostate{}, dword(4)},
    {"device option count without entry", OPMP_FUNCID_GETDEVICEOPTIONNUM, kUnknownType, std::monostate{}, dword(0)},
    {"capabilities", OUPF_FUNCID_GETSUPPORTCAPABILITY, k4150D, std::monostate{}, dword(0x002BFEEA)},
    {"capabilities of the zero row", OUPF_FUNCID_GETSUPPORTCAPABILITY, kUnknownType, std::monostate{}, dword(0)},
    {"picture keywords, room for them", OUPF_FUNCID_GETPICTUREKEYWORDS, k4150D, Capacity{26}, kTrayKeywords},
    {"picture keywords, one byte short", OUPF_FUNCID_GETPICTUREKEYWORDS, k4150D, Capacity{25}, kNothing},
    {"picture keywords for any type", OUPF_FUNCID_GETPICTUREKEYWORDS, kUnknownType, Capacity{64}, kTrayKeywords},
    {"picture of three trays", OUPF_FUNCID_GETPICTUREID, k4150D,
     multiSz({"QVColorMode", "Color", "QVPaperTrayConfiguration", "3Tray"}), dword(11004)},
    {"picture of four trays", OUPF_FUNCID_GETPICTUREID, k4150D, multiSz({"QVPaperTrayConfiguration", "4Tray"}),
     dword(11005)},
    {"picture of no tray, any type", OUPF_FUNCID_GETPICTUREID, kUnknownType,
     multiSz({"QVPaperTrayConfiguration", "None"}), dword(11002)},
    {"picture of an option outside the table", OUPF_FUNCID_GETPICTUREID, k4150D,
     multiSz({"QVPaperTrayConfiguration", "5Tray"}), dword(0)},
    {"picture option in other case", OUPF_FUNCID_GETPICTUREID, k4150D,
     multiSz({"QVPaperTrayConfiguration", "3tray"}), dword(0)},
    {"picture without the keyword", OUPF_FUNCID_GETPICTUREID, k4150D, multiSz({"TVHardDisk", "True"}), dword(0)},
    {"picture keyword only as a value", OUPF_FUNCID_GETPICTUREID, k4150D,
     multiSz({"X", "QVPaperTrayConfiguration", "4Tray", "Y"}), dword(0)},
    {"picture of an empty list", OUPF_FUNCID_GETPICTUREID, k4150D, multiSz({}), dword(0)},
    {"no handler for id 101", OUPF_FUNCID_ISSUPPORTVLFUNC, k4150D, std::monostate{}, kNothing},
    {"no handler for an unknown id", 9999, k4150D, std::monostate{}, kNothing},
};

PVOID inPointer(const In& in) {
  struct Visitor {
    PVOID operator()(std::monostate) const { return nullptr; }
    PVOID operator()(ULONG_PTR value) const { return reinterpret_cast<PVOID>(value); }
    PVOID operator()(const std::string& bytes) const { return const_cast<char*>(bytes.c_str()); }
    PVOID operator()(const Capacity& capacity) const { return const_cast<DWORD*>(&capacity.bytes); }
    PVOID operator()(const PaperMediaQuery& query) const { return const_cast<PaperMediaQuery*>(&query); }
  };
  return std::visit(Visitor{}, in);
}

TEST_P(ModelQuestions, EachQuestionWritesItsAnswerOnly) {
  for (const Question& q : kQuestions) {
    SCOPED_TRACE(q.what);
    std::array<BYTE, 96> out;
    out.fill(kFill);
    entry(q.id, q.type, inPointer(q.in), out.data());
    std::vector<BYTE> expected(out.size(), kFill);
    std::copy(q.written.begin(), q.written.end(), expected.begin());
    EXPECT_EQ(std::vector<BYTE>(out.begin(), out.end()), expected);
  }
}

// Exactly the listed ids for a known type; only id 1 for the zero row.
TEST_P(ModelQuestions, SupportedIdsAreTheListedOnes) {
  const std::vector<DWORD> listed = {0,    1,    2,    3,    102,  103,  105,  400, 450,
                                     1003, 605,  1002, 1001, 1004, 1005, 1006, 1007};
  for (DWORD id = 0; id <= 2100; ++id) {
    bool inList = std::find(listed.begin(), listed.end(), id) != listed.end();
    EXPECT_EQ(supported(k4150D, id), inList ? 1u : 0u) << "id " << id;
    EXPECT_EQ(supported(kUnknownType, id), id == 1 ? 1u : 0u) << "id " << id;
  }
  EXPECT_EQ(supported(k4150D, 0xFFFFFFFF), 0u);
}

struct RuleRow {
  WORD id;
  DWORD flags;
  WORD minimum;
  WORD maximum;
  bool operator==(const RuleRow&) const = default;
};

std::vector<RuleRow> rulesOf(const TextRule* table) {
  std::vector<RuleRow> rows;
  for (; table != nullptr && table->wId != 0; ++table) {
    EXPECT_EQ(table->pReserved, nullptr);
    rows.push_back({table->wId, table->dwFlags, table->wMinimum, table->wMaximum});
  }
  return rows;
}

TEST_P(ModelQuestions, TextRuleOverridesOfTheModel) {
  struct Case {
    DWORD id;
    DWORD type;
    std::vector<RuleRow> rows;
    bool null;
  };
  const Case kCases[] = {
      {OUPF_FUNCID_GETEDITRULES, k4150D, {{11104, 0xC0007, 1, 8}, {11110, 0x7, 0, 12}}, false},
      {OUPF_FUNCID_GETJCLATTRRULES, k4150D, {{8, 0x80007, 0, 12}}, false},
      {OUPF_FUNCID_GETEDITRULES, kUnknownType, {}, true},
      {OUPF_FUNCID_GETJCLATTRRULES, kUnknownType, {}, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.id);
    const TextRule kUnwritten[] = {{}};
    const TextRule* table = kUnwritten;
    entry(c.id, c.type, nullptr, &table);
    EXPECT_EQ(table == nullptr, c.null);
    EXPECT_EQ(rulesOf(table), c.rows);
  }
  // The same rows on every ask: the tables stay the library's.
  const TextRule* first = nullptr;
  const TextRule* second = nullptr;
  entry(OUPF_FUNCID_GETEDITRULES, k4150D, nullptr, &first);
  entry(OUPF_FUNCID_GETEDITRULES, k4150D, nullptr, &second);
  EXPECT_EQ(first, second);
}

TEST_P(ModelQuestions, DeviceAccessOnlyForTheRecordOfThisBuild) {
  auto ask = [&](DWORD type, DWORD cbSize) {
    DeviceAccessInfo info;
    std::memset(&info, kFill, sizeof(info));
    info.cbSize = cbSize;
    entry(OPMP_FUNCID_GETDEVICEINFO, type, nullptr, &info);
    return info;
  };
  DeviceAccessInfo info = ask(k4150D, sizeof(DeviceAccessInfo));
  ASSERT_NE(info.pszModelLibrary, nullptr);
  EXPECT_STREQ(info.pszModelLibrary, GetParam().modelLibrary);
  ASSERT_NE(info.pszSnmpOid, nullptr);
  EXPECT_EQ(std::string(info.pszSnmpOid).rfind("1.3.6.1.4.1.", 0), 0u) << info.pszSnmpOid;
  ASSERT_NE(info.pszWebPath, nullptr);
  EXPECT_STREQ(info.pszWebPath, "");
  DeviceAccessInfo untouched;
  std::memset(&untouched, kFill, sizeof(untouched));
  EXPECT_EQ(std::memcmp(&info.pReserved, &untouched.pReserved, sizeof(PVOID)), 0);

  for (DWORD cbSize : {0u, 20u, 24u, 32u, 48u}) {
    untouched.cbSize = cbSize;
    info = ask(k4150D, cbSize);
    EXPECT_EQ(std::memcmp(&info, &untouched, sizeof(info)), 0) << "cbSize " << cbSize;
  }
  untouched.cbSize = sizeof(DeviceAccessInfo);
  info = ask(kUnknownType, sizeof(DeviceAccessInfo));
  EXPECT_EQ(std::memcmp(&info, &untouched, sizeof(info)), 0);
}

TEST_P(ModelQuestions, DeviceOptionQueryWithoutALibraryGivesNoPairs) {
  DeviceOptionPair pairs[4] = {};
  char address[84] = "unchanged";
  DeviceOptionList list{0xCCCCCCCC, pairs, address};
  DeviceOptionQuery query{sizeof(DeviceOptionQuery), "C:\\Model\\kalzdev.dll", nullptr, nullptr};
  entry(OPMP_FUNCID_GETDEVICEOPTION, k4150D, &query, &list);
  EXPECT_EQ(list.dwCount, 0u);
  EXPECT_EQ(list.pPairs, pairs);
  EXPECT_STREQ(address, "unchanged");
  EXPECT_EQ(pairs[0].pszKeyword, nullptr);
}

// NULL records are refused by every id instead of being written through.
TEST_P(ModelQuestions, NullRecordsAreLeftAlone) {
  for (DWORD id : {0u, 1u, 2u, 3u, 4u, 7u, 101u, 102u, 103u, 105u, 400u, 450u, 600u, 601u, 605u, 1001u, 1002u, 1003u,
                   1004u, 1005u, 1006u, 1007u}) {
    entry(id, k4150D, nullptr, nullptr);
  }
  DWORD capacity = 64;
  entry(OUPF_FUNCID_GETPICTUREKEYWORDS, k4150D, &capacity, nullptr);
  DWORD picture = 0xCCCCCCCC;
  entry(OUPF_FUNCID_GETPICTUREID, k4150D, nullptr, &picture);
  EXPECT_EQ(picture, 0u);
}

}  // namespace
