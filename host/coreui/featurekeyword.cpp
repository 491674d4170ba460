#include "host/coreui/featurekeyword.h"

#include <winspool.h>

#include <algorithm>

namespace host::coreui {
namespace {

constexpr char16_t kRecordsValue[] = u"FeatureKeyword";
constexpr char16_t kSizeValue[] = u"FeatureKeywordSize";

LPWSTR valueName(const char16_t* name) { return const_cast<LPWSTR>(name); }

bool takesOption(std::string_view feature, std::string_view option, const PpdModel& model) {
  if (feature == kCtrlDAfterFeature) return isCtrlDAfterOption(option);
  const FeatureInfo* info = model.feature(feature);
  return info && isInstallable(*info) && info->option(option);
}

}  // namespace

bool isCtrlDAfterOption(std::string_view option) {
  return std::find(std::begin(kCtrlDAfterOptions), std::end(kCtrlDAfterOptions), option) !=
         std::end(kCtrlDAfterOptions);
}

bool isInstallable(const FeatureInfo& feature) { return !feature.driverFeature && feature.group == kInstallableGroup; }

std::optional<std::vector<FeatureOption>> parseFeatureKeywords(std::string_view bytes, std::string& problem) {
  std::vector<FeatureOption> out;
  for (size_t at = 0; at < bytes.size() && bytes[at] != '\0';) {
    const size_t keywordEnd = bytes.find('\0', at);
    const size_t optionEnd = keywordEnd == std::string_view::npos ? keywordEnd : bytes.find('\0', keywordEnd + 1);
    if (optionEnd == std::string_view::npos) {
      problem = "record " + std::to_string(out.size() + 1) + " is cut short";
      return std::nullopt;
    }
    if (optionEnd + 1 >= bytes.size() || bytes[optionEnd + 1] != '\n') {
      problem = "record " + std::to_string(out.size() + 1) + " has no line feed";
      return std::nullopt;
    }
    out.emplace_back(std::string(bytes.substr(at, keywordEnd - at)),
                     std::string(bytes.substr(keywordEnd + 1, optionEnd - keywordEnd - 1)));
    at = optionEnd + 2;
  }
  return out;
}

std::string formatFeatureKeywords(const std::vector<FeatureOption>& records) {
  std::string out;
  for (const auto& [keyword, option] : records) {
    out += keyword;
    out += '\0';
    out += option;
    out += '\0';
    out += '\n';
  }
  out += '\0';
  return out;
}

std::optional<std::vector<FeatureOption>> readFeatureKeywords(HANDLE printer, std::string& problem) {
  DWORD recordsType = REG_NONE;
  DWORD recordsNeeded = 0;
  const DWORD probe = GetPrinterDataW(printer, valueName(kRecordsValue), &recordsType, nullptr, 0, &recordsNeeded);
  if (probe == ERROR_FILE_NOT_FOUND) return std::vector<FeatureOption>{};
  if (probe != ERROR_SUCCESS && probe != ERROR_MORE_DATA) {
    problem = "\"FeatureKeyword\" cannot be read";
    return std::nullopt;
  }
  DWORD type = REG_NONE;
  DWORD size = 0;
  DWORD needed = 0;
  if (GetPrinterDataW(printer, valueName(kSizeValue), &type, reinterpret_cast<LPBYTE>(&size), sizeof size, &needed) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || needed != sizeof size) {
    problem = "\"FeatureKeywordSize\" is no DWORD";
    return std::nullopt;
  }
  if (recordsNeeded > size) {
    problem = "\"FeatureKeyword\" holds " + std::to_string(recordsNeeded) + " bytes, its size says " +
              std::to_string(size);
    return std::nullopt;
  }
  std::string records(recordsNeeded, '\0');
  if (recordsNeeded && GetPrinterDataW(printer, valueName(kRecordsValue), &recordsType,
                                       reinterpret_cast<LPBYTE>(records.data()), recordsNeeded,
                                       &recordsNeeded) != ERROR_SUCCESS) {
    problem = "\"FeatureKeyword\" cannot be read";
    return std::nullopt;
  }
  auto parsed = parseFeatureKeywords(records, problem);
  if (!parsed) problem = "\"FeatureKeyword\": " + problem;
  return parsed;
}

bool writeFeatureKeywords(HANDLE printer, const std::vector<FeatureOption>& records, std::string& error) {
  std::string bytes = formatFeatureKeywords(records);
  DWORD size = static_cast<DWORD>(bytes.size());
  if (SetPrinterDataW(printer, valueName(kRecordsValue), REG_BINARY, reinterpret_cast<LPBYTE>(bytes.data()), size) !=
          ERROR_SUCCESS ||
      SetPrinterDataW(printer, valueName(kSizeValue), REG_DWORD, reinterpret_cast<LPBYTE>(&size), sizeof size) !=
          ERROR_SUCCESS) {
    error = "the printer-sticky settings cannot be stored: error " + std::to_string(GetLastError());
    return false;
  }
  return true;
}

std::vector<FeatureOption> printerStickyOptions(const PpdModel& model, const std::vector<FeatureOption>& records) {
  std::vector<FeatureOption> out;
  const auto pick = [&](const std::string& keyword, const std::string& fallback) {
    // The first record of the keyword counts, as for the core library.
    auto it = std::find_if(records.begin(), records.end(), [&](const FeatureOption& r) { return r.first == keyword; });
    out.emplace_back(keyword, it != records.end() && takesOption(keyword, it->second, model) ? it->second : fallback);
  };
  for (const FeatureInfo& feature : model.features()) {
    if (isInstallable(feature)) pick(feature.keyword, feature.defaultOption);
  }
  pick(std::string(kCtrlDAfterFeature), std::string(kCtrlDAfterDefault));
  return out;
}

bool takePrinterSticky(HANDLE printer, FeatureSettings& settings, std::string& problem) {
  auto records = readFeatureKeywords(printer, problem);
  const bool taken = records.has_value();
  if (!taken) records.emplace();
  // "%CtrlDAfter" is no feature of the session; set() passes it over.
  for (const auto& [feature, option] : printerStickyOptions(settings.model(), *records)) settings.set(feature, option);
  return taken;
}

}  // namespace host::coreui
