// The simulated machine's network as Windows Sockets reports it, with the
// failures tests inject. Per machine: Machine::reset restores the defaults.
#pragma once

#include "../../../ws2_32/network.h"

namespace sim {

using Ipv4 = platform::ws2::Ipv4;
using NetworkSettings = platform::ws2::NetworkSettings;

NetworkSettings network();
void setNetwork(const NetworkSettings& settings);

// Start-ups that no WSACleanup has ended yet.
int winsockStartups();

}  // namespace sim
