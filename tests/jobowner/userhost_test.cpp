// The owner attribute from the logged-on user and the computer name: the
// join and its cuts, code 5's user alone, the Winlogon default user for a
// failing, too long or "SYSTEM" user, and "UnknownUser"/"UnknownHost".
#include <sim/identity.h>

#include "owner_library.h"

namespace jobowner_test {
namespace {

const char kWinlogonKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
const DWORD kNoLogonSession = 1312;

void setDefaultUser(DWORD type, const std::string& bytes) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kWinlogonKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, "DefaultUserName", 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                           static_cast<DWORD>(bytes.size())),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// A REG_SZ value with its NUL.
std::string sz(const std::string& text) { return text + std::string(1, '\0'); }

struct UserHostCase {
  const char* what;
  std::u16string user;
  std::u16string computer;
  WORD code;
  WORD flags;
  std::string attribute;
};

void PrintTo(const UserHostCase& c, std::ostream* os) { *os << c.what; }

const std::u16string k10 = u"yamada-kei";
const std::u16string k15 = u"KALPWORKSTATION";
const std::u16string k30 = u"abcdefghijklmnopqrstuvwxyz0123";

const UserHostCase kUserHostCases[] = {
    {"code 1 joins user and computer", u"sato", u"KALPPC01", OWNERCODE_PLAIN, 0, "@JOAU=@sato\\KALPPC01"},
    {"code 1 of 26 bytes", k10, k15, OWNERCODE_PLAIN, 0, "@JOAU=@yamada-kei\\KALPWORKSTATION"},
    {"code 1 cuts the joined owner", k30, k15, OWNERCODE_PLAIN, 0, "@JOAU=@abcdefghijklmnopqrstuvwxyz0123\\"},
    {"code 1 user of 31 bytes alone", k30 + u"4", k15, OWNERCODE_PLAIN, 0,
     "@JOAU=@abcdefghijklmnopqrstuvwxyz01234"},
    {"code 1 user past 31 bytes cut", k30 + u"456", k15, OWNERCODE_PLAIN, 0,
     "@JOAU=@abcdefghijklmnopqrstuvwxyz01234"},
    {"code 5 user alone", u"sato", u"KALPPC01", OWNERCODE_BARE, 0, "@JOAU=sato"},
    {"code 2 cut to 24", k10, k15, OWNERCODE_ENCODED, 0, "@JOAU=$H!tPuA77'*ASGCB5tk*V:Jsha<'aJT"},
    {"code 3 with a kanji user", u"佐藤", u"KALPPC01", OWNERCODE_TYPED, 0, "@JOAU=# NO\"bA>Y@@V:f'M50`"},
    {"kanji user as ASCII", u"佐藤", u"KALPPC01", OWNERCODE_PLAIN, VLCHAR_ASCII, "@JOAU=@UnknownUser\\KALPPC01"},
    {"a pair straddling the cut", u"abcdefghijklmnopqrstuvwxyz012", u"佐藤PC", OWNERCODE_PLAIN, 0,
     "@JOAU=@abcdefghijklmnopqrstuvwxyz012\\"},
    {"a kanji computer name", u"sato", u"佐藤PC", OWNERCODE_PLAIN, 0, "@JOAU=@sato\\\x8d\xb2\x93\xa1PC"},
    {"computer name invalid", u"sato", u"PC\tX", OWNERCODE_PLAIN, 0, "@JOAU=@sato\\UnknownHost"},
    {"user SYSTEM without a default", u"SYSTEM", u"KALPPC01", OWNERCODE_PLAIN, 0, "@JOAU=@UnknownUser\\KALPPC01"},
    {"user system is a name", u"system", u"KALPPC01", OWNERCODE_PLAIN, 0, "@JOAU=@system\\KALPPC01"},
};

class UserHostTest : public JobOwnerTest, public ::testing::WithParamInterface<UserHostCase> {};

TEST_P(UserHostTest, EveryForm) {
  const UserHostCase& c = GetParam();
  machine->setUserName(c.user);
  machine->setComputerName(c.computer);
  Answer full = ownerFromUserHost(c.code, 1, 0, c.flags);
  EXPECT_EQ(full.result, 1) << full;
  EXPECT_EQ(full.err, VLERR_NONE);
  EXPECT_EQ(full.out, c.attribute);
  Answer ex = answerOf([&](LPSTR o, WORD* l, WORD* e) {
    return VLGetHJCLStringOfJobOwnerStringFromUserHostNameEx(c.code, 1, 0, o, l, c.flags, e);
  });
  EXPECT_EQ(ex.out, c.attribute);
  if (c.flags != 0) return;
  Answer plain = answerOf([&](LPSTR o, WORD* l, WORD* e) {
    return VLGetHJCLStringOfJobOwnerStringFromUserHostName(c.code, 1, 0, o, l, e);
  });
  Answer ip = answerOf([&](LPSTR o, WORD* l, WORD* e) {
    return VLGetHJCLStringOfJobOwnerStringFromUserHostNameWithIP(c.code, 1, 0, o, nullptr, l, e);
  });
  EXPECT_EQ(plain.out, c.attribute);
  EXPECT_EQ(ip.out, c.attribute);
}

INSTANTIATE_TEST_SUITE_P(Cases, UserHostTest, ::testing::ValuesIn(kUserHostCases));

TEST_F(JobOwnerTest, WinlogonDefaultUserStandsInForTheLoggedOnOne) {
  struct Case {
    const char* what;
    std::u16string user;
    uint32_t userError;
    DWORD type;
    std::string value;  // empty: no value
    std::string attribute;
  };
  const std::u16string kTooLong(45, u'u');
  const std::string k39(39, 'd');
  const Case kCases[] = {
      {"SYSTEM", u"SYSTEM", 0, REG_SZ, sz("tanaka"), "@JOAU=@tanaka\\KALPPC01"},
      {"System", u"System", 0, REG_SZ, sz("tanaka"), "@JOAU=@tanaka\\KALPPC01"},
      {"user name fails", u"sato", kNoLogonSession, REG_SZ, sz("tanaka"), "@JOAU=@tanaka\\KALPPC01"},
      {"user name too long", kTooLong, 0, REG_SZ, sz("tanaka"), "@JOAU=@tanaka\\KALPPC01"},
      {"no default", kTooLong, 0, REG_SZ, "", "@JOAU=@UnknownUser\\KALPPC01"},
      {"default of 39 bytes", u"SYSTEM", 0, REG_SZ, sz(k39), "@JOAU=@" + k39.substr(0, 31)},
      {"default unterminated", u"SYSTEM", 0, REG_SZ, "tanaka", "@JOAU=@tanaka\\KALPPC01"},
      {"default of 40 bytes unterminated", u"SYSTEM", 0, REG_SZ, std::string(40, 'd'),
       "@JOAU=@UnknownUser\\KALPPC01"},
      {"default of 41 bytes", u"SYSTEM", 0, REG_SZ, sz(std::string(40, 'd')), "@JOAU=@UnknownUser\\KALPPC01"},
      {"default not a text", u"SYSTEM", 0, REG_DWORD, std::string("\x01\x00\x00\x00", 4),
       "@JOAU=@UnknownUser\\KALPPC01"},
      {"default empty", u"SYSTEM", 0, REG_SZ, sz(""), "@JOAU=@UnknownUser\\KALPPC01"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    sim::Machine::reset().setUserName(c.user);
    sim::setUserNameError(c.userError);
    if (!c.value.empty()) setDefaultUser(c.type, c.value);
    Answer a = ownerFromUserHost(OWNERCODE_PLAIN);
    EXPECT_EQ(a.result, 1) << a;
    EXPECT_EQ(a.out, c.attribute);
  }
}

TEST_F(JobOwnerTest, ComputerNameFailureBecomesUnknownHost) {
  sim::setComputerNameError(ERROR_ACCESS_DENIED);
  Answer a = ownerFromUserHost(OWNERCODE_PLAIN);
  EXPECT_EQ(a.result, 1) << a;
  EXPECT_EQ(a.err, VLERR_NONE);
  EXPECT_EQ(a.out, "@JOAU=@sato\\UnknownHost");
}

TEST_F(JobOwnerTest, UserHostAddressForms) {
  struct Case {
    WORD code;
    const char* address;
    int result;
    WORD err;
    std::string attribute;
  };
  // "sato\KALPPC01" (13 bytes) marked with the host's address, or the caller's text.
  const Case kCases[] = {
      {OWNERCODE_TYPED_ADDRESS, nullptr, 1, VLERR_NONE, "@JOAU=# F('0/>Y@@V:f'M50n)JD5r^Pa0f8"},
      {OWNERCODE_TYPED_ADDRESS_STRICT, "", 1, VLERR_NONE, "@JOAU=# F('0/>Y@@V:f'M50`"},
      {OWNERCODE_PLAIN, "~0A000001", 1, VLERR_NONE, "@JOAU=@sato\\KALPPC01"},
      {OWNERCODE_TEXT32, nullptr, 0, VLERR_BAD_ARGUMENT, ""},
      {6, nullptr, 0, VLERR_BAD_ARGUMENT, ""},
      {0, nullptr, 0, VLERR_BAD_ARGUMENT, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code);
    Answer a = ownerFromUserHost(c.code, 1, 0, 0, c.address);
    EXPECT_EQ(a.result, c.result) << a;
    EXPECT_EQ(a.err, c.err);
    EXPECT_EQ(a.out, c.attribute);
  }
  // The joined owner is cut to code 4's 15 bytes before its mark.
  machine->setUserName(u"yamada-kei");
  machine->setComputerName(u"KALPWORKSTATION");
  Answer marked = ownerFromUserHost(OWNERCODE_TYPED_ADDRESS);
  EXPECT_EQ(marked.out, "@JOAU=# H!tPuA77'*ASGCB5tk+(6SLec0L7EN");
}

}  // namespace
}  // namespace jobowner_test
