// The "$" values go through the core library's typed DEVMODE values until the
// user interface lets a document-settings change go through the plug-in; so
// this is the one drvhost source that includes common/.
#include "private_settings.h"

#include <sim/text.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "common/devmode.h"
#include "common/dmnames.h"
#include "common/dmvalue.h"
#include "common/dmvaluerange.h"

namespace drvhost {
namespace {

struct NumberRange {
  long long min;
  long long max;
};

std::optional<NumberRange> rangeOf(DWORD type) {
  switch (type) {
    case OEMDM_TYPE_BYTE:
      return NumberRange{0, 0xFF};
    case OEMDM_TYPE_WORD:
      return NumberRange{0, 0xFFFF};
    case OEMDM_TYPE_DWORD:
      return NumberRange{0, 0xFFFFFFFFll};
    case OEMDM_TYPE_CHAR:
      return NumberRange{-128, 127};
    case OEMDM_TYPE_SHORT:
      return NumberRange{-32768, 32767};
    case OEMDM_TYPE_LONG:
      return NumberRange{std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()};
    default:
      return std::nullopt;
  }
}

// A whole decimal number within [min, max].
bool readNumber(std::string_view text, long long min, long long max, long long& value) {
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && at == end && value >= min && value <= max;
}

std::vector<std::string> multiSzNames(LPCSTR list) {
  std::vector<std::string> names;
  for (; list && *list; list += std::strlen(list) + 1) names.emplace_back(list);
  return names;
}

bool hasControl(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

std::string refusal(const Setting& change, const std::string& why) {
  return "bad setting " + quoted(change) + ": " + why;
}

// What the device takes where a keyword's type takes more: the start time and the colour densities.
std::string deviceRangeText(const Setting& change, long long value) {
  if (change.key != kDmStartPrintTime) {
    return "a number from " + std::to_string(DMRANGE_DENSITY_MIN) + " to " + std::to_string(DMRANGE_DENSITY_MAX) +
           " expected";
  }
  // A start time's value fits a WORD: its hour and minute are bytes.
  char time[16];
  std::snprintf(time, sizeof time, "%02u:%02u", static_cast<unsigned>(value >> 8) & 0xFF,
                static_cast<unsigned>(value) & 0xFF);
  return "a start time hour * 256 + minute with hour 0.." + std::to_string(DMRANGE_START_TIME_MAX_HOUR) +
         " and minute 0.." + std::to_string(DMRANGE_START_TIME_MAX_MINUTE) + " expected (" + change.value + " is " +
         time + ")";
}

bool setOption(DevmodeValues& values, const OemDevmodeField& field, const Setting& change, std::string& error) {
  const auto names = multiSzNames(field.pmszOptions);
  if (!names.empty() && std::find(names.begin(), names.end(), change.value) == names.end()) {
    error = refusal(change, "one of " + joined(names) + " expected");
    return false;
  }
  if (hasControl(change.value)) {
    error = refusal(change, "a text without control characters expected");
    return false;
  }
  return values.setValue(change.key.c_str(), OEMDM_TYPE_ANSI, change.value.c_str());
}

bool setText(DevmodeValues& values, const OemDevmodeField& field, const Setting& change, std::string& error) {
  const std::u16string text = sim::toUtf16(change.value);
  const size_t chars = getOemFieldSize(&field) / sizeof(WCHAR);
  if (text.size() > chars || hasControl(change.value)) {
    error = refusal(change, "a text of at most " + std::to_string(chars) + " characters expected");
    return false;
  }
  return values.setValue(change.key.c_str(), OEMDM_TYPE_WIDE, text.c_str());
}

bool setNumber(DevmodeValues& values, const NumberRange& range, const Setting& change, std::string& error) {
  long long number = 0;
  if (!readNumber(change.value, range.min, range.max, number)) {
    error = refusal(change,
                    "a number from " + std::to_string(range.min) + " to " + std::to_string(range.max) + " expected");
    return false;
  }
  if (!isDmValueInRange(change.key.c_str(), static_cast<LONG>(number))) {
    error = refusal(change, deviceRangeText(change, number));
    return false;
  }
  const LONG signedValue = static_cast<LONG>(number);
  const DWORD unsignedValue = static_cast<DWORD>(number);
  return range.min < 0 ? values.setValue(change.key.c_str(), OEMDM_TYPE_LONG, &signedValue)
                       : values.setValue(change.key.c_str(), OEMDM_TYPE_DWORD, &unsignedValue);
}

bool setTyped(DevmodeValues& values, const OemDevmodeField& field, const Setting& change, std::string& error) {
  switch (field.dwType) {
    case OEMDM_TYPE_ANSI:
      return setOption(values, field, change, error);
    case OEMDM_TYPE_WIDE:
      return setText(values, field, change, error);
    case OEMDM_TYPE_BOOL:
      if (change.value != "True" && change.value != "False") {
        error = refusal(change, "True or False expected");
        return false;
      }
      return values.setBool(change.key.c_str(), change.value == "True");
    default:
      break;
  }
  if (auto range = rangeOf(field.dwType)) return setNumber(values, *range, change, error);
  error = refusal(change, "\"" + change.key + "\" takes no text; set its single fields");
  return false;
}

// Texts as UTF-16, shown in UTF-8: the ANSI form would be the printer's code
// page.
std::optional<std::string> valueText(DevmodeValues& values, const OemDevmodeField& field) {
  if (field.dwType == OEMDM_TYPE_WIDE) {
    WCHAR text[DMVALUE_BUFFER_BYTES / sizeof(WCHAR)] = {};
    if (!values.getValue(field.pszKeyword, OEMDM_TYPE_WIDE, text, sizeof text, FALSE)) return std::nullopt;
    return sim::toUtf8(std::u16string(text));
  }
  CHAR text[DMVALUE_BUFFER_BYTES] = "";
  if (!values.getValue(field.pszKeyword, OEMDM_TYPE_ANSI, text, sizeof text, FALSE)) return std::nullopt;
  return std::string(text);
}

}  // namespace

bool hasPrivatePart(DEVMODEW& pub) { return findOemDevmode(&pub) != nullptr; }

bool setPrivateSetting(DEVMODEW& pub, const Setting& change, std::string& error) {
  const OemDevmodeField* field = findOemField(change.key.c_str());
  if (!field) {
    error = refusal(change, "no private keyword \"" + change.key + "\"");
    return false;
  }
  DevmodeValues values(&pub, nullptr, nullptr);
  error.clear();
  if (setTyped(values, *field, change, error)) return true;
  if (error.empty()) error = refusal(change, "the private part refused it");
  return false;
}

std::vector<Setting> privateSettings(DEVMODEW& pub) {
  std::vector<Setting> out;
  DevmodeValues values(&pub, nullptr, nullptr);
  for (const OemDevmodeField* f = getOemFieldTable(); f->pszKeyword; ++f) {
    if (f->dwType == OEMDM_TYPE_RAW) continue;
    if (auto text = valueText(values, *f)) out.push_back({f->pszKeyword, std::move(*text)});
  }
  return out;
}

}  // namespace drvhost
