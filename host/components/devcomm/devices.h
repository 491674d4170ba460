// The printers on the simulated network, as the device-communication stand-in
// answers for them: one description per network address, kept in the
// machine's registry (so in the state folder's registry.reg) under
// HKEY_LOCAL_MACHINE\<kDevicesKey>\<address>, one value per device value.
// An address without a description does not answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalzdev {

inline constexpr char kDevicesKey[] = "SOFTWARE\\Kalp Simulation\\Network Devices";
// The longest text a device answers; the library's text answers never take
// more than this and a terminator.
inline constexpr size_t kMaxText = 255;

enum class Kind { Text, Boolean, Integer };

struct ValueName {
  std::string_view name;
  Kind kind;
};
// The values a device answers, in the order they are shown.
const std::vector<ValueName>& valueNames();
std::optional<Kind> kindOf(std::string_view name);

struct DeviceValue {
  std::string name;
  Kind kind = Kind::Text;
  std::string text;    // Text
  int32_t number = 0;  // Boolean (0 or 1) and Integer
};

// A dotted IPv4 address, an IPv6 address or a host name (RFC 1123 labels).
bool isDeviceAddress(std::string_view address);

bool deviceExists(std::string_view address);
// The values the device at the address answers, in valueNames() order.
std::vector<DeviceValue> readDevice(std::string_view address);
std::optional<DeviceValue> readValue(std::string_view address, std::string_view name);
// A new description answers its own address and the community name "public".
bool createDevice(std::string_view address);
bool writeValue(std::string_view address, const DeviceValue& value);
// The description goes when its last value does.
bool removeValue(std::string_view address, std::string_view name);

// "True"/"False", a decimal integer, or the text.
std::string shownValue(const DeviceValue& value);
// The value of a NAME=VALUE argument; the reason when it is refused.
std::optional<DeviceValue> parseValue(std::string_view name, std::string_view text, std::string& reason);

}  // namespace kalzdev
