// Device descriptions in the machine's registry.
#include "host/components/devcomm/devices.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>

namespace kalzdev {
namespace {

constexpr char kDefaultCommunity[] = "public";
constexpr char kNetworkAddress[] = "_QVZADC_NetworkAddress";
constexpr char kCommunityName[] = "_QVZADC_CommunityName";

std::string keyOf(std::string_view address) { return std::string(kDevicesKey) + "\\" + std::string(address); }

class Key {
 public:
  Key(std::string_view address, bool create) {
    std::string path = keyOf(address);
    LSTATUS status = create ? RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                              &m_key, nullptr)
                            : RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &m_key);
    if (status != ERROR_SUCCESS) m_key = nullptr;
  }
  ~Key() {
    if (m_key) RegCloseKey(m_key);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  HKEY get() const { return m_key; }

 private:
  HKEY m_key = nullptr;
};

bool isIpv4(std::string_view text) {
  int parts = 0;
  while (true) {
    size_t end = text.find('.');
    std::string_view part = text.substr(0, end);
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || part.size() > 3 || ec != std::errc() || ptr != part.data() + part.size() || value > 255) {
      return false;
    }
    ++parts;
    if (end == std::string_view::npos) break;
    text = text.substr(end + 1);
  }
  return parts == 4;
}

// Colon-separated groups of 1 to 4 hex digits, the last may be an IPv4
// address; counts them into groups, false on a bad group. Empty text: 0 groups.
bool ipv6Groups(std::string_view text, bool lastSide, size_t& groups) {
  groups = 0;
  if (text.empty()) return true;
  while (true) {
    size_t end = text.find(':');
    std::string_view group = text.substr(0, end);
    if (end == std::string_view::npos && lastSide && group.find('.') != std::string_view::npos) {
      groups += 2;
      return isIpv4(group);
    }
    if (group.empty() || group.size() > 4 ||
        !std::all_of(group.begin(), group.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
      return false;
    }
    ++groups;
    if (end == std::string_view::npos) return true;
    text = text.substr(end + 1);
  }
}

bool isIpv6(std::string_view text) {
  if (text.size() < 2 || text.size() > 45) return false;
  size_t gap = text.find("::");
  size_t left = 0, right = 0;
  if (gap == std::string_view::npos) return ipv6Groups(text, true, left) && left == 8;
  if (text.find("::", gap + 1) != std::string_view::npos) return false;
  return ipv6Groups(text.substr(0, gap), false, left) && ipv6Groups(text.substr(gap + 2), true, right) &&
         left + right < 8;
}

bool isHostName(std::string_view text) {
  if (text.empty() || text.size() > 253) return false;
  while (true) {
    size_t end = text.find('.');
    std::string_view label = text.substr(0, end);
    auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    if (label.empty() || label.size() > 63 || !alnum(label.front()) || !alnum(label.back()) ||
        !std::all_of(label.begin(), label.end(), [&](char c) { return alnum(c) || c == '-'; })) {
      return false;
    }
    if (end == std::string_view::npos) return true;
    text = text.substr(end + 1);
  }
}

// A name of dotted numbers is an IPv4 address or nothing.
bool looksNumeric(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(c) || c == '.'; });
}

}  // namespace

const std::vector<ValueName>& valueNames() {
  static const std::vector<ValueName> kNames = {
      {kNetworkAddress, Kind::Text},
      {kCommunityName, Kind::Text},
      {"HardDisk", Kind::Boolean},
      {"InTrayEx1", Kind::Boolean},
      {"InTrayEx2", Kind::Boolean},
      {"InTrayEx3", Kind::Boolean},
      {"PaperSizeGroupSetting", Kind::Integer},
      {"MemorySizeInMByte", Kind::Integer},
  };
  return kNames;
}

std::optional<Kind> kindOf(std::string_view name) {
  for (const auto& known : valueNames()) {
    if (known.name == name) return known.kind;
  }
  return std::nullopt;
}

bool isDeviceAddress(std::string_view address) {
  if (address.find(':') != std::string_view::npos) return isIpv6(address);
  if (looksNumeric(address)) return isIpv4(address);
  return isHostName(address);
}

bool deviceExists(std::string_view address) {
  if (!isDeviceAddress(address)) return false;
  Key key(address, false);
  return key.get() != nullptr;
}

std::optional<DeviceValue> readValue(std::string_view address, std::string_view name) {
  auto kind = kindOf(name);
  if (!kind || !isDeviceAddress(address)) return std::nullopt;
  Key key(address, false);
  if (!key.get()) return std::nullopt;
  DeviceValue value{std::string(name), *kind, {}, 0};
  char data[kMaxText + 2] = {};
  DWORD type = 0;
  DWORD size = sizeof(data) - 1;
  if (RegQueryValueExA(key.get(), value.name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(data), &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  if (*kind == Kind::Text) {
    if (type != REG_SZ) return std::nullopt;
    value.text.assign(data, strnlen(data, size));
    if (value.text.size() > kMaxText) return std::nullopt;
    return value;
  }
  if (type != REG_DWORD || size != sizeof(DWORD)) return std::nullopt;
  DWORD number = 0;
  std::memcpy(&number, data, sizeof(number));
  value.number = static_cast<int32_t>(number);
  if (*kind == Kind::Boolean && number > 1) return std::nullopt;
  return value;
}

std::vector<DeviceValue> readDevice(std::string_view address) {
  std::vector<DeviceValue> values;
  for (const auto& known : valueNames()) {
    if (auto value = readValue(address, known.name)) values.push_back(*value);
  }
  return values;
}

bool writeValue(std::string_view address, const DeviceValue& value) {
  if (!isDeviceAddress(address) || kindOf(value.name) != value.kind) return false;
  Key key(address, true);
  if (!key.get()) return false;
  if (value.kind == Kind::Text) {
    if (value.text.size() > kMaxText || value.text.find('\0') != std::string::npos) return false;
    return RegSetValueExA(key.get(), value.name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.text.c_str()),
                          static_cast<DWORD>(value.text.size() + 1)) == ERROR_SUCCESS;
  }
  DWORD number = static_cast<DWORD>(value.number);
  return RegSetValueExA(key.get(), value.name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                        sizeof(number)) == ERROR_SUCCESS;
}

bool createDevice(std::string_view address) {
  if (deviceExists(address)) return true;
  return writeValue(address, {kNetworkAddress, Kind::Text, std::string(address), 0}) &&
         writeValue(address, {kCommunityName, Kind::Text, kDefaultCommunity, 0});
}

bool removeValue(std::string_view address, std::string_view name) {
  if (!deviceExists(address)) return false;
  {
    Key key(address, false);
    if (!key.get()) return false;
    RegDeleteValueA(key.get(), std::string(name).c_str());
  }
  if (readDevice(address).empty()) return RegDeleteKeyA(HKEY_LOCAL_MACHINE, keyOf(address).c_str()) == ERROR_SUCCESS;
  return true;
}

std::string shownValue(const DeviceValue& value) {
  switch (value.kind) {
    case Kind::Boolean:
      return value.number ? "True" : "False";
    case Kind::Integer:
      return std::to_string(value.number);
    case Kind::Text:
      break;
  }
  return value.text;
}

std::optional<DeviceValue> parseValue(std::string_view name, std::string_view text, std::string& reason) {
  auto kind = kindOf(name);
  if (!kind) {
    reason = "no device value \"" + std::string(name) + "\"";
    return std::nullopt;
  }
  DeviceValue value{std::string(name), *kind, {}, 0};
  if (*kind == Kind::Text) {
    if (text.size() > kMaxText ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; })) {
      reason = std::string(name) + " takes printable ASCII text of at most " + std::to_string(kMaxText) + " bytes";
      return std::nullopt;
    }
    value.text = std::string(text);
    return value;
  }
  if (*kind == Kind::Boolean) {
    if (text != "True" && text != "False") {
      reason = std::string(name) + " takes True or False";
      return std::nullopt;
    }
    value.number = text == "True" ? 1 : 0;
    return value;
  }
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value.number);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
    reason = std::string(name) + " takes a decimal number from -2147483648 to 2147483647";
    return std::nullopt;
  }
  return value;
}

}  // namespace kalzdev
