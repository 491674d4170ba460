// gethostname, gethostbyname and inet_ntoa over the machine's injected network.
#include <winsock2.h>

#include "machine/machine.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "internal/ansi.h"
#include "ws2_32/state.h"

using platform::ws2::Ipv4;
using platform::ws2::winsockState;

namespace {

// Answers the host-name calls from a snapshot of the machine's Winsock state, so the state's lock
// is held only while the settings are copied and not while an answer is built. gethostname and
// gethostbyname refuse to work before a start-up is counted, while inet_ntoa needs none. Results
// that callers receive by pointer live in thread-local storage, so a later call of the same
// function on that thread overwrites them and other threads are not disturbed.
constexpr char kLocalhost[] = "localhost";
constexpr Ipv4 kLoopback = {127, 0, 0, 1};

// What a lookup answers, copied out of the machine's state under its lock.
struct Lookup {
  bool started = false;
  bool hostNameFails = false;
  bool lookupFails = false;
  std::string hostName;
  std::vector<Ipv4> addresses;
};

Lookup snapshot() {
  auto& state = winsockState();
  std::lock_guard<std::mutex> lock(state.lock);
  Lookup out{state.startups > 0, state.settings.hostNameFails, state.settings.lookupFails,
             state.settings.hostName, state.settings.addresses};
  if (out.hostName.empty()) out.hostName = platform::wideToAnsi(sim::Machine::current().computerName());
  return out;
}

bool equalsAsciiNoCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Four decimal parts of 0..255 each, nothing else.
std::optional<Ipv4> parseDotted(const char* text) {
  Ipv4 address{};
  const char* p = text;
  for (int part = 0; part < 4; ++part) {
    if (part > 0 && *p++ != '.') return std::nullopt;
    int value = 0;
    int digits = 0;
    // Stops after a fourth digit, which is enough to refuse the part and keeps value small: "1234"
    // leaves digits at 4, "256" fails on the range, and "010" reads as decimal 10, not octal.
    for (; *p >= '0' && *p <= '9' && digits < 4; ++p, ++digits) value = value * 10 + (*p - '0');
    if (digits == 0 || digits > 3 || value > 255) return std::nullopt;
    address[part] = static_cast<uint8_t>(value);
  }
  if (*p != '\0') return std::nullopt;
  return address;
}

// The calling thread's answer of gethostbyname.
struct HostEntry {
  std::string name;
  std::vector<Ipv4> addresses;
  std::vector<char*> addressList;
  char* aliases[1] = {nullptr};
  hostent entry{};

  hostent* fill(std::string hostName, std::vector<Ipv4> list) {
    name = std::move(hostName);
    addresses = std::move(list);
    addressList.clear();
    // The list points into addresses, so it is built only after the move and holds until the next
    // fill; the null added at its end is where callers stop.
    for (auto& address : addresses) addressList.push_back(reinterpret_cast<char*>(address.data()));
    addressList.push_back(nullptr);
    entry = {name.data(), aliases, AF_INET, 4, addressList.data()};
    return &entry;
  }
};

thread_local HostEntry t_hostEntry;
thread_local char t_dotted[16];

hostent* notFound() {
  WSASetLastError(WSAHOST_NOT_FOUND);
  return nullptr;
}

}  // namespace

int WSAAPI gethostname(char* name, int namelen) {
  Lookup lookup = snapshot();
  // The name must fit with its terminating null: an 8-character name needs a namelen of at least
  // 9.
  int error = !lookup.started                                           ? WSANOTINITIALISED
              : lookup.hostNameFails                                    ? WSAENETDOWN
              : !name || namelen <= static_cast<int>(lookup.hostName.size()) ? WSAEFAULT
                                                                        : 0;
  if (error) {
    WSASetLastError(error);
    return SOCKET_ERROR;
  }
  std::memcpy(name, lookup.hostName.c_str(), lookup.hostName.size() + 1);
  return 0;
}

struct hostent* WSAAPI gethostbyname(const char* name) {
  Lookup lookup = snapshot();
  if (!lookup.started) {
    WSASetLastError(WSANOTINITIALISED);
    return nullptr;
  }
  if (lookup.lookupFails) return notFound();
  // A null or empty name means this host and must be caught before the comparisons, which read
  // name. A host itself called localhost answers with its configured addresses, not the loopback.
  if (!name || !*name || equalsAsciiNoCase(lookup.hostName, name))
    return t_hostEntry.fill(lookup.hostName, lookup.addresses);
  if (equalsAsciiNoCase(kLocalhost, name)) return t_hostEntry.fill(kLocalhost, {kLoopback});
  if (auto address = parseDotted(name)) return t_hostEntry.fill(name, {*address});
  return notFound();
}

char* WSAAPI inet_ntoa(struct in_addr in) {
  const auto& b = in.S_un.S_un_b;
  std::snprintf(t_dotted, sizeof t_dotted, "%u.%u.%u.%u", b.s_b1, b.s_b2, b.s_b3, b.s_b4);
  return t_dotted;
}
