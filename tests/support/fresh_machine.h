// A fresh simulated machine for one test: `FreshMachine machine;`.
#pragma once

#include <sim/machine.h>

struct FreshMachine {
  explicit FreshMachine(const sim::MachineOptions& options = {}) : machine(sim::Machine::reset(options)) {}
  sim::Machine* operator->() const { return &machine; }
  sim::Machine& machine;
};
