#include "printer_keywords.h"

#include <winspool.h>

#include <optional>
#include <vector>

namespace drvhost {
namespace {

constexpr std::string_view kInternalPrefix = "QV";

std::u16string dataFileOf(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  if (needed < sizeof(DRIVER_INFO_2W) || !GetPrinterDriverW(printer, nullptr, 2, info.data(), needed, &needed)) {
    return {};
  }
  const auto* driver = reinterpret_cast<const DRIVER_INFO_2W*>(info.data());
  return driver->pDataFile ? std::u16string(driver->pDataFile) : std::u16string();
}

// The first two letters of the base name, upper-cased; nullopt when it has no
// two ASCII ones.
std::optional<std::string> prefixOf(std::u16string_view path) {
  const size_t slash = path.find_last_of(u"\\/");
  std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
  name = name.substr(0, name.find_last_of(u'.'));
  if (name.size() < 2) return std::nullopt;
  std::string prefix;
  for (char16_t ch : name.substr(0, 2)) {
    if (ch >= 0x80) return std::nullopt;
    prefix += static_cast<char>(ch >= u'a' && ch <= u'z' ? ch - u'a' + u'A' : ch);
  }
  return prefix;
}

}  // namespace

std::string printerKeyword(HANDLE printer, std::string_view keyword) {
  if (!keyword.starts_with(kInternalPrefix)) return std::string(keyword);
  const auto prefix = prefixOf(dataFileOf(printer));
  if (!prefix) return std::string(keyword);
  return *prefix + std::string(keyword.substr(kInternalPrefix.size()));
}

}  // namespace drvhost
