// The simulation's view of Windows Sockets' state (sim/network.h).
#include <sim/network.h>

#include "ws2_32/state.h"

namespace sim {
using platform::ws2::winsockState;

// Copies the injected network and the start-up count in or out of the machine's Winsock state
// under its lock; a new network replaces the old whole and leaves start-ups untouched.
NetworkSettings network() {
  auto& state = winsockState();
  std::lock_guard<std::mutex> lock(state.lock);
  return state.settings;
}

void setNetwork(const NetworkSettings& settings) {
  auto& state = winsockState();
  std::lock_guard<std::mutex> lock(state.lock);
  state.settings = settings;
}

int winsockStartups() {
  auto& state = winsockState();
  std::lock_guard<std::mutex> lock(state.lock);
  return state.startups;
}

}  // namespace sim
