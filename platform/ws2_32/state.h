// Windows Sockets' state on the current machine: the injected network and
// the start-ups still open.
#pragma once

#include <mutex>

#include "ws2_32/network.h"

namespace platform::ws2 {

struct WinsockState {
  std::mutex lock;
  NetworkSettings settings;
  int startups = 0;
};

WinsockState& winsockState();

}  // namespace platform::ws2
