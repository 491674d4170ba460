// Windows Sockets' state on the current machine: the injected network and
// the start-ups still open.
#pragma once

#include <sim/network.h>

#include <mutex>

namespace platform::ws2 {

struct WinsockState {
  std::mutex lock;
  sim::NetworkSettings settings;
  int startups = 0;
};

WinsockState& winsockState();

}  // namespace platform::ws2
