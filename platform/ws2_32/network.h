// The network that Windows Sockets reports on the simulated machine, with the
// failures tests inject (set through <sim/network.h>).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::ws2 {

using Ipv4 = std::array<uint8_t, 4>;

struct NetworkSettings {
  // Empty: the machine's computer name in the ANSI code page.
  std::string hostName{};
  // The host's addresses in list order; empty: the name resolves without any.
  std::vector<Ipv4> addresses{{192, 168, 10, 21}};
  // Highest version WSAStartup grants (minor in the high byte, as MAKEWORD).
  uint16_t highestVersion = 0x0202;
  bool startupFails = false;   // WSAStartup answers WSASYSNOTREADY
  bool hostNameFails = false;  // gethostname fails with WSAENETDOWN
  bool lookupFails = false;    // gethostbyname fails with WSAHOST_NOT_FOUND
};

}  // namespace platform::ws2
