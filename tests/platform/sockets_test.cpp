// Windows Sockets on the built-in Ws2_32 module: start-up and clean-up
// counting, versions, the host's name and addresses, the injected failures,
// and the module or its exports taken away.
#include <gtest/gtest.h>
#include <windows.h>
#include <winsock2.h>

#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/network.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "fresh_machine.h"

namespace {

const char* const kWs2Exports[] = {"WSAStartup", "WSACleanup", "gethostname", "gethostbyname", "inet_ntoa"};

template <class P>
P bind(HMODULE module, const char* name) {
  return reinterpret_cast<P>(GetProcAddress(module, name));
}

// The functions as module code reaches them: by name on the loaded module.
struct Ws2 {
  Ws2() : module(LoadLibraryW(u"Ws2_32")) {
    startup = bind<LPFN_WSASTARTUP>(module, "WSAStartup");
    cleanup = bind<LPFN_WSACLEANUP>(module, "WSACleanup");
    hostname = bind<LPFN_GETHOSTNAME>(module, "gethostname");
    byName = bind<LPFN_GETHOSTBYNAME>(module, "gethostbyname");
    ntoa = bind<LPFN_INET_NTOA>(module, "inet_ntoa");
  }
  ~Ws2() { FreeLibrary(module); }
  bool start() {
    WSADATA data;
    return startup(MAKEWORD(2, 2), &data) == 0;
  }

  HMODULE module;
  LPFN_WSASTARTUP startup;
  LPFN_WSACLEANUP cleanup;
  LPFN_GETHOSTNAME hostname;
  LPFN_GETHOSTBYNAME byName;
  LPFN_INET_NTOA ntoa;
};

std::vector<std::string> dottedAddresses(const Ws2& ws2, const hostent* host) {
  std::vector<std::string> out;
  for (char** address = host->h_addr_list; *address; ++address) {
    in_addr in;
    std::memcpy(&in, *address, sizeof in);
    out.push_back(ws2.ntoa(in));
  }
  return out;
}

class SocketsTest : public ::testing::Test {
 protected:
  void configure(void (*change)(sim::NetworkSettings&)) {
    sim::NetworkSettings settings = sim::network();
    change(settings);
    sim::setNetwork(settings);
  }
  FreshMachine machine;
  Ws2 ws2;
};

TEST_F(SocketsTest, ModuleAnswersEveryFunctionByName) {
  ASSERT_NE(ws2.module, nullptr);
  EXPECT_EQ(ws2.startup, &WSAStartup);
  EXPECT_EQ(ws2.cleanup, &WSACleanup);
  EXPECT_EQ(ws2.hostname, static_cast<LPFN_GETHOSTNAME>(&gethostname));
  EXPECT_EQ(ws2.byName, static_cast<LPFN_GETHOSTBYNAME>(&gethostbyname));
  EXPECT_EQ(ws2.ntoa, static_cast<LPFN_INET_NTOA>(&inet_ntoa));
  EXPECT_EQ(LoadLibraryA("ws2_32.dll"), ws2.module);
  EXPECT_TRUE(FreeLibrary(ws2.module));
}

TEST_F(SocketsTest, StartupGrantsTheLowerVersion) {
  struct Case {
    uint16_t highest;
    WORD requested;
    int result;
    WORD granted;
  };
  const Case kCases[] = {
      {0x0202, MAKEWORD(2, 2), 0, MAKEWORD(2, 2)},  {0x0202, MAKEWORD(1, 1), 0, MAKEWORD(1, 1)},
      {0x0202, MAKEWORD(3, 0), 0, MAKEWORD(2, 2)},  {0x0202, MAKEWORD(2, 3), 0, MAKEWORD(2, 2)},
      {0x0101, MAKEWORD(2, 2), 0, MAKEWORD(1, 1)},  {0x0202, MAKEWORD(0, 9), WSAVERNOTSUPPORTED, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << std::hex << "highest " << c.highest << " requested " << c.requested);
    sim::NetworkSettings settings;
    settings.highestVersion = c.highest;
    sim::setNetwork(settings);
    WSADATA data{};
    ASSERT_EQ(ws2.startup(c.requested, &data), c.result);
    if (c.result != 0) {
      EXPECT_EQ(sim::winsockStartups(), 0);
      continue;
    }
    EXPECT_EQ(data.wVersion, c.granted);
    EXPECT_EQ(data.wHighVersion, c.highest);
    EXPECT_EQ(sim::winsockStartups(), 1);
    EXPECT_EQ(ws2.cleanup(), 0);
  }
}

TEST_F(SocketsTest, EveryStartupNeedsItsCleanup) {
  ASSERT_TRUE(ws2.start());
  ASSERT_TRUE(ws2.start());
  EXPECT_EQ(sim::winsockStartups(), 2);
  EXPECT_EQ(ws2.cleanup(), 0);
  EXPECT_EQ(ws2.cleanup(), 0);
  EXPECT_EQ(ws2.cleanup(), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  EXPECT_EQ(sim::winsockStartups(), 0);
}

TEST_F(SocketsTest, FailedStartupsCountNothing) {
  WSADATA data;
  EXPECT_EQ(ws2.startup(MAKEWORD(2, 2), nullptr), WSAEFAULT);
  configure([](sim::NetworkSettings& s) { s.startupFails = true; });
  EXPECT_EQ(ws2.startup(MAKEWORD(2, 2), &data), WSASYSNOTREADY);
  EXPECT_EQ(sim::winsockStartups(), 0);
}

TEST_F(SocketsTest, HostNameAndItsBufferRules) {
  machine->setComputerName(u"KALPPC07");
  char buffer[64];
  EXPECT_EQ(ws2.hostname(buffer, 64), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  ASSERT_TRUE(ws2.start());
  struct Case {
    const char* hostName;  // "" : the computer name
    int size;
    bool fails;
    int result;
    int error;
    const char* expected;
  };
  const Case kCases[] = {
      {"", 9, false, 0, 0, "KALPPC07"},
      {"", 8, false, SOCKET_ERROR, WSAEFAULT, nullptr},
      {"print-client", 260, false, 0, 0, "print-client"},
      {"print-client", 12, false, SOCKET_ERROR, WSAEFAULT, nullptr},
      {"", 64, true, SOCKET_ERROR, WSAENETDOWN, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.hostName << " size " << c.size);
    sim::NetworkSettings settings;
    settings.hostName = c.hostName;
    settings.hostNameFails = c.fails;
    sim::setNetwork(settings);
    std::fill(std::begin(buffer), std::end(buffer), '#');
    EXPECT_EQ(ws2.hostname(buffer, c.size), c.result);
    if (c.expected) {
      EXPECT_STREQ(buffer, c.expected);
    } else {
      EXPECT_EQ(WSAGetLastError(), c.error);
      EXPECT_EQ(buffer[0], '#');
    }
  }
  sim::setNetwork({});
  EXPECT_EQ(ws2.hostname(nullptr, 64), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
}

TEST_F(SocketsTest, LookupsByNameAnswerTheAddressList) {
  configure([](sim::NetworkSettings& s) {
    s.hostName = "Client7";
    s.addresses = {{10, 0, 0, 7}, {192, 168, 1, 207}};
  });
  ASSERT_TRUE(ws2.start());
  struct Case {
    const char* name;
    std::vector<std::string> addresses;  // empty: not found
  };
  const Case kCases[] = {
      {"Client7", {"10.0.0.7", "192.168.1.207"}},
      {"CLIENT7", {"10.0.0.7", "192.168.1.207"}},
      {nullptr, {"10.0.0.7", "192.168.1.207"}},
      {"", {"10.0.0.7", "192.168.1.207"}},
      {"localhost", {"127.0.0.1"}},
      {"172.16.0.254", {"172.16.0.254"}},
      {"Client8", {}},
      {"172.16.0.256", {}},
      {"172.16.0", {}},
      {"172.16.0.1.5", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    const hostent* host = ws2.byName(c.name);
    if (c.addresses.empty()) {
      EXPECT_EQ(host, nullptr);
      EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);
      continue;
    }
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->h_addrtype, AF_INET);
    EXPECT_EQ(host->h_length, 4);
    EXPECT_EQ(host->h_aliases[0], nullptr);
    EXPECT_EQ(dottedAddresses(ws2, host), c.addresses);
  }
}

TEST_F(SocketsTest, InjectedLookupFailures) {
  EXPECT_EQ(ws2.byName("KALPPC01"), nullptr);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  ASSERT_TRUE(ws2.start());
  configure([](sim::NetworkSettings& s) { s.addresses.clear(); });
  const hostent* host = ws2.byName("KALPPC01");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->h_addr_list[0], nullptr);
  configure([](sim::NetworkSettings& s) { s.lookupFails = true; });
  EXPECT_EQ(ws2.byName("KALPPC01"), nullptr);
  EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);
}

TEST_F(SocketsTest, EachThreadKeepsItsOwnLookup) {
  ASSERT_TRUE(ws2.start());
  const hostent* mine = ws2.byName("10.1.1.1");
  ASSERT_NE(mine, nullptr);
  std::string theirs;
  std::thread([&] {
    const hostent* other = ws2.byName("10.2.2.2");
    theirs = other ? dottedAddresses(ws2, other).at(0) : "";
  }).join();
  EXPECT_EQ(theirs, "10.2.2.2");
  EXPECT_EQ(dottedAddresses(ws2, mine), std::vector<std::string>{"10.1.1.1"});
}

TEST_F(SocketsTest, DottedTexts) {
  struct Case {
    BYTE bytes[4];
    const char* text;
  };
  const Case kCases[] = {{{0, 0, 0, 0}, "0.0.0.0"}, {{255, 255, 255, 255}, "255.255.255.255"},
                         {{192, 168, 10, 21}, "192.168.10.21"}};
  for (const Case& c : kCases) {
    in_addr in;
    std::memcpy(&in, c.bytes, 4);
    EXPECT_STREQ(ws2.ntoa(in), c.text);
  }
}

TEST_F(SocketsTest, HiddenExportIsMissingAndTheOthersStay) {
  for (const char* hidden : kWs2Exports) {
    SCOPED_TRACE(hidden);
    sim::Machine::reset();
    sim::hideBuiltinExport(u"Ws2_32", hidden);
    HMODULE module = LoadLibraryW(u"Ws2_32");
    ASSERT_NE(module, nullptr);
    for (const char* name : kWs2Exports) {
      SetLastError(0);
      FARPROC proc = GetProcAddress(module, name);
      EXPECT_EQ(proc == nullptr, std::string(name) == hidden) << name;
      if (!proc) { EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND)); }
    }
    FreeLibrary(module);
  }
  sim::Machine::reset();
  EXPECT_NE(GetProcAddress(ws2.module, "inet_ntoa"), nullptr);
}

TEST_F(SocketsTest, HiddenModuleIsFoundByNoName) {
  sim::hideBuiltinModule(u"WS2_32.DLL");
  for (const char16_t* name : {u"Ws2_32", u"ws2_32.dll", u"C:\\Windows\\System32\\Ws2_32.dll"}) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(name), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(GetModuleHandleW(name), nullptr);
  }
  EXPECT_NE(GetModuleHandleA("KERNEL32"), nullptr);
  sim::Machine::reset();
  EXPECT_EQ(LoadLibraryW(u"Ws2_32"), ws2.module);
  FreeLibrary(ws2.module);
}

}  // namespace
