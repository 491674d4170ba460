// The host address "@HOAD=" and host name "@CNAM=" attributes, and every
// Windows Sockets failure as the address exports and the address mark of
// codes 4 and 255 see it; no request leaves Ws2_32 loaded or started.
#include <sim/identity.h>

#include <thread>
#include <vector>

#include "owner_library.h"

namespace jobowner_test {
namespace {

struct SocketsFailure {
  const char* what;
  void (*inject)();
  WORD err;
};

void PrintTo(const SocketsFailure& f, std::ostream* os) { *os << f.what; }

void change(void (*edit)(sim::NetworkSettings&)) {
  sim::NetworkSettings settings = sim::network();
  edit(settings);
  sim::setNetwork(settings);
}

const SocketsFailure kFailures[] = {
    {"library missing", [] { sim::hideBuiltinModule(u"Ws2_32"); }, VLERR_WINSOCK_MISSING},
    {"WSAStartup missing", [] { sim::hideBuiltinExport(u"Ws2_32", "WSAStartup"); }, VLERR_WINSOCK_MISSING},
    {"WSACleanup missing", [] { sim::hideBuiltinExport(u"Ws2_32", "WSACleanup"); }, VLERR_WINSOCK_MISSING},
    {"gethostname missing", [] { sim::hideBuiltinExport(u"Ws2_32", "gethostname"); }, VLERR_WINSOCK_MISSING},
    {"gethostbyname missing", [] { sim::hideBuiltinExport(u"Ws2_32", "gethostbyname"); },
     VLERR_WINSOCK_MISSING},
    {"inet_ntoa missing", [] { sim::hideBuiltinExport(u"Ws2_32", "inet_ntoa"); }, VLERR_WINSOCK_MISSING},
    {"start-up fails", [] { change([](sim::NetworkSettings& s) { s.startupFails = true; }); },
     VLERR_WINSOCK_STARTUP},
    {"version 1.1", [] { change([](sim::NetworkSettings& s) { s.highestVersion = 0x0101; }); },
     VLERR_WINSOCK_STARTUP},
    {"version 2.1", [] { change([](sim::NetworkSettings& s) { s.highestVersion = 0x0102; }); },
     VLERR_WINSOCK_STARTUP},
    {"gethostname fails", [] { change([](sim::NetworkSettings& s) { s.hostNameFails = true; }); },
     VLERR_NO_HOST_NAME},
    {"lookup fails", [] { change([](sim::NetworkSettings& s) { s.lookupFails = true; }); }, VLERR_HOST_LOOKUP},
    {"empty address list", [] { change([](sim::NetworkSettings& s) { s.addresses.clear(); }); },
     VLERR_HOST_LOOKUP},
};

class SocketsFailureTest : public JobOwnerTest, public ::testing::WithParamInterface<SocketsFailure> {};

TEST_P(SocketsFailureTest, HostAddressFailsWithItsError) {
  GetParam().inject();
  Answer a = hostAddress();
  EXPECT_EQ(a.result, 0) << a;
  EXPECT_EQ(a.err, GetParam().err);
  EXPECT_EQ(a.out, "");
  expectSocketsReleased();
}

TEST_P(SocketsFailureTest, Code4MarksBlanksAndCode255Fails) {
  GetParam().inject();
  Answer marked = ownerFromInput(OWNERCODE_TYPED_ADDRESS, "sato");
  EXPECT_EQ(marked.result, 1) << marked;
  EXPECT_EQ(marked.err, VLERR_NONE);
  EXPECT_EQ(marked.out, "@JOAU=# F('0/INTaU+<VdL+9");  // "sato~" and 8 blanks
  Answer strict = ownerFromInput(OWNERCODE_TYPED_ADDRESS_STRICT, "sato");
  EXPECT_EQ(strict.result, 0) << strict;
  EXPECT_EQ(strict.err, GetParam().err);
  Answer given = ownerFromInput(OWNERCODE_TYPED_ADDRESS_STRICT, "sato", 1, 0, 0, "~0A000001");
  EXPECT_EQ(given.result, 1) << given;
  expectSocketsReleased();
}

INSTANTIATE_TEST_SUITE_P(Failures, SocketsFailureTest, ::testing::ValuesIn(kFailures));

TEST_F(JobOwnerTest, HostAddressIsTheLastOfTheList) {
  struct Case {
    std::vector<sim::Ipv4> addresses;
    const char* attribute;
  };
  const Case kCases[] = {
      {{{192, 168, 10, 21}}, "@HOAD=IC0A80A15"},
      {{{10, 0, 0, 1}, {172, 16, 254, 3}}, "@HOAD=IAC10FE03"},
      {{{0, 0, 0, 0}, {255, 255, 255, 255}, {1, 2, 3, 4}}, "@HOAD=I01020304"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.attribute);
    sim::NetworkSettings settings;
    settings.addresses = c.addresses;
    sim::setNetwork(settings);
    Answer a = hostAddress();
    EXPECT_EQ(a.result, 1) << a;
    EXPECT_EQ(a.err, VLERR_NONE);
    EXPECT_EQ(a.out, c.attribute);
    EXPECT_EQ(a.len, 15);
    expectSocketsReleased();
  }
}

TEST_F(JobOwnerTest, HostAddressFollowsTheHostName) {
  sim::NetworkSettings settings;
  settings.hostName = "client-7.example";
  settings.addresses = {{10, 9, 8, 7}};
  sim::setNetwork(settings);
  EXPECT_EQ(hostAddress().out, "@HOAD=I0A090807");
}

TEST_F(JobOwnerTest, ConcurrentRequestsEachHoldTheirOwnStartup) {
  sim::NetworkSettings settings;
  settings.addresses = {{10, 0, 0, 1}, {10, 0, 0, 2}};
  sim::setNetwork(settings);
  std::vector<std::thread> threads;
  std::vector<int> good(8, 0);
  for (size_t t = 0; t < good.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 40; ++i) good[t] += hostAddress().out == "@HOAD=I0A000002";
    });
  }
  for (auto& thread : threads) thread.join();
  for (int count : good) EXPECT_EQ(count, 40);
  expectSocketsReleased();
}

class HostNameTest : public JobOwnerTest {
 protected:
  Answer hostName(WORD code, WORD flags = 0, WORD capacity = kOutSize) {
    return answerOf(
        [&](LPSTR out, WORD* len, WORD* err) { return VLGetHJCLStringOfHostNameEx(code, out, len, flags, err); },
        capacity);
  }
};

TEST_F(HostNameTest, ComputerNameByCodeAndFlags) {
  struct Case {
    std::u16string computer;
    WORD code;
    WORD flags;
    WORD err;  // kUnwritten: a clean success leaves err alone
    std::string attribute;
  };
  const Case kCases[] = {
      {u"KALPPC01", OWNERCODE_PLAIN, 0, kUnwritten, "@CNAM=KALPPC01"},
      {u"KALPPC01", OWNERCODE_TEXT32, 0, kUnwritten, "@CNAM=KALPPC01"},
      {u"KALPWORKSTATION", OWNERCODE_TYPED_ADDRESS, 0, kUnwritten, "@CNAM=KALPWORKSTATION"},
      {u"佐藤PC", OWNERCODE_PLAIN, 0, kUnwritten, "@CNAM=\x8d\xb2\x93\xa1PC"},
      {u"佐藤佐藤佐藤佐藤", OWNERCODE_TYPED_ADDRESS, 0, VLERR_TOO_LONG, "@CNAM=\x8d\xb2\x93\xa1\x8d\xb2\x93\xa1"
                                                                       "\x8d\xb2\x93\xa1\x8d\xb2"},
      {u"佐藤PC", OWNERCODE_PLAIN, VLCHAR_ASCII, VLERR_INVALID_CHARACTER, "@CNAM=UnknownHost"},
      {u"PC\tX", OWNERCODE_PLAIN, 0, VLERR_INVALID_CHARACTER, "@CNAM=UnknownHost"},
      {u"KALPPC01", 6, 0, VLERR_INVALID_CHARACTER, "@CNAM=UnknownHost"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.attribute);
    machine->setComputerName(c.computer);
    Answer a = hostName(c.code, c.flags);
    EXPECT_EQ(a.result, 1) << a;
    EXPECT_EQ(a.err, c.err);
    EXPECT_EQ(a.out, c.attribute);
  }
}

TEST_F(HostNameTest, UnreadableComputerNameStaysReported) {
  sim::setComputerNameError(ERROR_ACCESS_DENIED);
  Answer a = hostName(OWNERCODE_PLAIN);
  EXPECT_EQ(a.result, 1) << a;
  EXPECT_EQ(a.err, VLERR_NO_HOST_NAME);
  EXPECT_EQ(a.out, "@CNAM=UnknownHost");
  Answer small = hostName(OWNERCODE_PLAIN, 0, 5);
  EXPECT_EQ(small.result, 0);
  EXPECT_EQ(small.err, VLERR_BUFFER_TOO_SMALL);
  EXPECT_EQ(small.len, 18);
}

}  // namespace
}  // namespace jobowner_test
