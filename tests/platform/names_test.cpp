// The user and computer names with their injected failures, and the version
// of Windows: GetUserNameA/W, GetComputerNameA/W, GetVersionExA/W.
#include <gtest/gtest.h>
#include <windows.h>

#include <sim/identity.h>
#include <sim/machine.h>

#include <cstring>
#include <string>

#include "fresh_machine.h"

namespace {

const DWORD kNoLogonSession = 1312;  // ERROR_NO_SUCH_LOGON_SESSION

struct NameCall {
  BOOL ok;
  DWORD size;
  DWORD error;
  std::string ansi;
};

NameCall callA(BOOL(WINAPI* get)(LPSTR, LPDWORD), DWORD size) {
  char buffer[64] = "#";
  NameCall call{};
  call.size = size;
  SetLastError(0);
  call.ok = get(buffer, &call.size);
  call.error = GetLastError();
  if (call.ok) call.ansi = buffer;
  return call;
}

TEST(NamesTest, UserNameFailuresAndSizes) {
  struct Case {
    const char* what;
    std::u16string name;
    uint32_t injected;
    DWORD size;
    NameCall expected;
  };
  const std::u16string kLong(45, u'u');
  const Case kCases[] = {
      {"SYSTEM answers as it is", u"SYSTEM", 0, 40, {TRUE, 7, 0, "SYSTEM"}},
      {"a name too long for 40 bytes", kLong, 0, 40, {FALSE, 46, ERROR_INSUFFICIENT_BUFFER, ""}},
      {"the same name with room", kLong, 0, 46, {TRUE, 46, 0, std::string(45, 'u')}},
      {"injected failure", u"sato", kNoLogonSession, 40, {FALSE, 40, kNoLogonSession, ""}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    FreshMachine machine;
    machine->setUserName(c.name);
    sim::setUserNameError(c.injected);
    NameCall got = callA(&GetUserNameA, c.size);
    EXPECT_EQ(got.ok, c.expected.ok);
    EXPECT_EQ(got.size, c.expected.size);
    EXPECT_EQ(got.ansi, c.expected.ansi);
    if (!got.ok) { EXPECT_EQ(got.error, c.expected.error); }
    WCHAR wide[64];
    DWORD wideSize = c.size;
    EXPECT_EQ(GetUserNameW(wide, &wideSize), c.expected.ok);
    EXPECT_EQ(wideSize, c.expected.size);
  }
}

TEST(NamesTest, ComputerNameInjectedFailureThenRecovery) {
  FreshMachine machine;
  sim::setComputerNameError(ERROR_ACCESS_DENIED);
  NameCall failed = callA(&GetComputerNameA, MAX_COMPUTERNAME_LENGTH + 1);
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  WCHAR wide[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  EXPECT_FALSE(GetComputerNameW(wide, &size));
  sim::setComputerNameError(0);
  NameCall ok = callA(&GetComputerNameA, MAX_COMPUTERNAME_LENGTH + 1);
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.ansi, "KALPPC01");
  EXPECT_EQ(ok.size, 8u);
}

TEST(NamesTest, InjectionsEndWithTheMachine) {
  sim::Machine::reset();
  sim::setUserNameError(kNoLogonSession);
  sim::setOsVersion({6, 1, 7601});
  FreshMachine machine;
  EXPECT_EQ(sim::userNameError(), 0u);
  EXPECT_EQ(sim::osVersion().major, 10u);
}

// A record of the given size inside a larger zeroed buffer, so a wrong
// size can be asked for without writing past anything.
template <class Info>
struct VersionCall {
  BOOL ok;
  DWORD error;
  Info info;
  BYTE tail;  // the byte behind the basic record (wServicePackMajor when Ex)
};

template <class Basic, class Ex, class Get>
VersionCall<Ex> callVersion(Get get, DWORD size) {
  union {
    Ex ex;
    BYTE bytes[sizeof(Ex) + 8];
  } buffer;
  std::memset(&buffer, 0xCD, sizeof buffer);
  buffer.ex.dwOSVersionInfoSize = size;
  SetLastError(0);
  VersionCall<Ex> call{};
  call.ok = get(reinterpret_cast<Basic*>(&buffer.ex));
  call.error = GetLastError();
  call.info = buffer.ex;
  call.tail = buffer.bytes[sizeof(Basic)];
  return call;
}

TEST(NamesTest, VersionRecordSizesDecideTheForm) {
  FreshMachine machine;
  sim::setOsVersion({6, 3, 9600});
  struct Case {
    bool wide;
    DWORD size;
    BOOL ok;
    bool ex;
  };
  const Case kCases[] = {
      {false, sizeof(OSVERSIONINFOA), TRUE, false},   {false, sizeof(OSVERSIONINFOEXA), TRUE, true},
      {true, sizeof(OSVERSIONINFOW), TRUE, false},    {true, sizeof(OSVERSIONINFOEXW), TRUE, true},
      {false, sizeof(OSVERSIONINFOW), FALSE, false},  {true, sizeof(OSVERSIONINFOA), FALSE, false},
      {false, 0, FALSE, false},                       {true, sizeof(OSVERSIONINFOEXW) + 1, FALSE, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << (c.wide ? "W" : "A") << " size " << c.size);
    BOOL ok = FALSE;
    DWORD error = 0, major = 0, minor = 0, build = 0, platformId = 0;
    BYTE tail = 0;
    WORD suite = 0;
    BYTE product = 0;
    auto take = [&](const auto& call) {
      ok = call.ok, error = call.error, tail = call.tail;
      major = call.info.dwMajorVersion, minor = call.info.dwMinorVersion, build = call.info.dwBuildNumber;
      platformId = call.info.dwPlatformId, suite = call.info.wSuiteMask, product = call.info.wProductType;
    };
    if (c.wide)
      take(callVersion<OSVERSIONINFOW, OSVERSIONINFOEXW>(&GetVersionExW, c.size));
    else
      take(callVersion<OSVERSIONINFOA, OSVERSIONINFOEXA>(&GetVersionExA, c.size));
    ASSERT_EQ(ok, c.ok);
    if (!ok) {
      EXPECT_EQ(error, static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
      EXPECT_EQ(major, 0xCDCDCDCDu);
      continue;
    }
    EXPECT_EQ(major, 6u);
    EXPECT_EQ(minor, 3u);
    EXPECT_EQ(build, 9600u);
    EXPECT_EQ(platformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    EXPECT_EQ(tail, c.ex ? 0 : 0xCD);  // the Ex part is written only for an Ex record
    if (c.ex) {
      EXPECT_EQ(suite, VER_SUITE_SINGLEUSERTS);
      EXPECT_EQ(product, VER_NT_WORKSTATION);
    }
  }
}

TEST(NamesTest, DefaultVersionIsTen) {
  FreshMachine machine;
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  info.szCSDVersion[0] = u'#';
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(info.dwMajorVersion, 10u);
  EXPECT_EQ(info.dwMinorVersion, 0u);
  EXPECT_EQ(info.szCSDVersion[0], u'\0');
}

}  // namespace
