// drvhost device ADDRESS [NAME=VALUE ...]: what the printer at a network
// address answers the device-communication library, kept with the machine.
// NAME= makes the printer stop answering that value; a printer that answers
// nothing any more is gone from the network.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "host/components/devcomm/devices.h"
#include "machine_state.h"

namespace drvhost {
namespace {

struct Change {
  std::string name;
  std::optional<kalzdev::DeviceValue> value;  // nullopt: no longer answered
};

// nullopt: refused, with the reason.
std::optional<std::vector<Change>> parseChanges(const std::vector<std::string>& args, std::string& reason) {
  std::vector<Change> changes;
  for (size_t i = 1; i < args.size(); ++i) {
    const size_t equals = args[i].find('=');
    if (equals == std::string::npos || equals == 0) {
      reason = "\"" + args[i] + "\" is not NAME=VALUE";
      return std::nullopt;
    }
    const std::string name = args[i].substr(0, equals);
    const std::string text = args[i].substr(equals + 1);
    if (!kalzdev::kindOf(name)) {
      reason = "no device value \"" + name + "\"";
      return std::nullopt;
    }
    Change change{name, std::nullopt};
    if (!text.empty() && !(change.value = kalzdev::parseValue(name, text, reason))) return std::nullopt;
    changes.push_back(std::move(change));
  }
  return changes;
}

bool applyChanges(const std::string& address, const std::vector<Change>& changes) {
  for (const Change& change : changes) {
    if (change.value) {
      if (!kalzdev::createDevice(address) || !kalzdev::writeValue(address, *change.value)) return false;
    } else if (kalzdev::deviceExists(address)) {
      kalzdev::removeValue(address, change.name);
    }
  }
  return true;
}

}  // namespace

int deviceDescription(const Invocation& call) {
  if (call.args.empty()) return badUsage();
  const std::string& address = call.args[0];
  if (!kalzdev::isDeviceAddress(address)) return fail("\"" + address + "\" is not a network address");
  std::string reason;
  auto changes = parseChanges(call.args, reason);
  if (!changes) return fail(reason);
  std::string error;
  if (!openMachine(call.stateDir, error)) return fail(error);
  if (!changes->empty()) {
    if (!applyChanges(address, *changes)) return fail("the description of " + address + " does not store");
    if (!saveMachine(call.stateDir, error)) return fail(error);
  }
  if (!kalzdev::deviceExists(address)) {
    if (!changes->empty()) return 0;
    return fail("no printer answers at " + address);
  }
  for (const auto& value : kalzdev::readDevice(address)) {
    std::printf("%s=%s\n", value.name.c_str(), kalzdev::shownValue(value).c_str());
  }
  return 0;
}

}  // namespace drvhost
