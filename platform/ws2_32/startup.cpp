// WSAStartup and WSACleanup: a counted start-up per successful call, as the
// process-wide reference count of Windows Sockets.
#include <winsock2.h>

#include <cstring>

#include "machine/machine.h"
#include "ws2_32/state.h"

namespace platform::ws2 {

// Keeps the Winsock state as a part of the current machine and counts its open start-ups: a
// successful WSAStartup adds one and a successful WSACleanup takes one away, so callers must pair
// them. WSAStartup returns its error directly, whereas WSACleanup leaves it in the thread's last
// error, which the WSA error calls share with GetLastError.
WinsockState& winsockState() { return sim::Machine::current().part<WinsockState>(); }

}  // namespace platform::ws2

using platform::ws2::winsockState;

namespace {

constexpr char kDescription[] = "WinSock 2.0";
constexpr char kStatus[] = "Running";

WORD lowerVersion(WORD a, WORD b) {
  // The major version sits in the low byte, so the raw words misorder: 0x0101 (1.1) exceeds 0x0002
  // (2.0), but the ranks 0x0101 and 0x0200 compare correctly.
  auto rank = [](WORD v) { return (LOBYTE(v) << 8) | HIBYTE(v); };
  return rank(a) <= rank(b) ? a : b;
}

void describe(LPWSADATA data, WORD granted, WORD highest) {
  std::memset(data, 0, sizeof *data);
  data->wVersion = granted;
  data->wHighVersion = highest;
  std::memcpy(data->szDescription, kDescription, sizeof kDescription);
  std::memcpy(data->szSystemStatus, kStatus, sizeof kStatus);
}

}  // namespace

extern "C" int WSAAPI WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData) {
  auto& state = winsockState();
  std::lock_guard<std::mutex> lock(state.lock);
  if (state.settings.startupFails) return WSASYSNOTREADY;
  if (LOBYTE(wVersionRequested) < 1) return WSAVERNOTSUPPORTED;
  if (!lpWSAData) return WSAEFAULT;
  WORD highest = state.settings.highestVersion;
  describe(lpWSAData, lowerVersion(wVersionRequested, highest), highest);
  // Counted only once every check has passed, so a refused call needs no WSACleanup.
  ++state.startups;
  return 0;
}

extern "C" int WSAAPI WSACleanup(void) {
  auto& state = winsockState();
  std::lock_guard<std::mutex> lock(state.lock);
  if (state.startups == 0) {
    WSASetLastError(WSANOTINITIALISED);
    return SOCKET_ERROR;
  }
  --state.startups;
  return 0;
}

extern "C" int WSAAPI WSAGetLastError(void) { return static_cast<int>(GetLastError()); }

extern "C" void WSAAPI WSASetLastError(int iError) { SetLastError(static_cast<DWORD>(iError)); }
