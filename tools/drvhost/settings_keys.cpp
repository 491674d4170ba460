#include "settings_keys.h"

#include <sim/spooler.h>
#include <sim/text.h>
#include <winspool.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "common/devmode.h"
#include "common/dmvalue.h"
#include "common/keywordprefix.h"
#include "host/coreui/featurekeyword.h"
#include "family.h"
#include "machine_state.h"

namespace drvhost {
namespace {

using host::coreui::FeatureInfo;
using host::coreui::isInstallable;
using host::coreui::PpdModel;

constexpr size_t kKeywordBytes = 256;

constexpr DWORD kDmttDownload = 2;
constexpr DWORD kDmttSubdev = 3;

struct PublicOption {
  std::string_view name;
  DWORD value;
};

// The public fields by the system's keywords; a number field has no options.
struct PublicKeyword {
  std::string_view key;
  DWORD dmField;
  size_t offset;
  size_t size;
  std::vector<PublicOption> options;
  long min = 0;
  long max = 0;
};

#define KALP_PUBLIC(member) offsetof(DEVMODEW, member), sizeof(DEVMODEW::member)
const std::vector<PublicKeyword>& publicKeywords() {
  static const std::vector<PublicKeyword> keywords = {
      {"#Copies", DM_COPIES, KALP_PUBLIC(dmCopies), {}, 1, 9999},
      {"#Scale", DM_SCALE, KALP_PUBLIC(dmScale), {}, 25, 400},
      {"#Color", DM_COLOR, KALP_PUBLIC(dmColor), {{"Mono", DMCOLOR_MONOCHROME}, {"Color", DMCOLOR_COLOR}}},
      {"#TTOption", DM_TTOPTION, KALP_PUBLIC(dmTTOption), {{"SubDev", kDmttSubdev}, {"DownloadSoft", kDmttDownload}}},
      {"#ICMMethod",
       DM_ICMMETHOD,
       KALP_PUBLIC(dmICMMethod),
       {{"None", 1}, {"System", 2}, {"Driver", 3}, {"Device", 4}}},
      {"#ICMIntent",
       DM_ICMINTENT,
       KALP_PUBLIC(dmICMIntent),
       {{"Saturate", 1}, {"Contrast", 2}, {"ColorMetric", 3}, {"AbsColorMetric", 4}}},
  };
  return keywords;
}
#undef KALP_PUBLIC

const PublicKeyword* findPublic(std::string_view key) {
  for (const PublicKeyword& k : publicKeywords()) {
    if (k.key == key) return &k;
  }
  return nullptr;
}

// A whole decimal number within [min, max].
bool readNumber(std::string_view text, long long min, long long max, long long& value) {
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && at == end && value >= min && value <= max;
}

// The core's prefix from the driver's data file. The core library's own
// lookup takes its module heap, which drvhost has not.
KeywordPrefix prefixOf(HANDLE printer) {
  KeywordPrefix prefix;
  DWORD needed = 0;
  GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  if (needed >= sizeof(DRIVER_INFO_2W) && GetPrinterDriverW(printer, nullptr, 2, info.data(), needed, &needed)) {
    const auto* driver = reinterpret_cast<const DRIVER_INFO_2W*>(info.data());
    if (driver->pDataFile) prefix.setFromDataFile(driver->pDataFile);
  }
  return prefix;
}

std::string quoted(const Setting& s) { return "\"" + s.key + "=" + s.value + "\""; }

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

std::vector<std::string> optionNames(const FeatureInfo& feature) {
  std::vector<std::string> names;
  for (const auto& o : feature.options) names.push_back(o.keyword);
  return names;
}

std::vector<std::string> multiSzNames(LPCSTR list) {
  std::vector<std::string> names;
  for (; list && *list; list += std::strlen(list) + 1) names.emplace_back(list);
  return names;
}

bool hasControl(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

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

// Checks and writes one "$" value through the typed values.
bool setPrivate(DevmodeValues& values, const Setting& change, std::string& error) {
  const OemDevmodeField* field = findOemField(change.key.c_str());
  if (!field) {
    error = "bad setting " + quoted(change) + ": no private keyword \"" + change.key + "\"";
    return false;
  }
  BOOL done = FALSE;
  if (field->dwType == OEMDM_TYPE_ANSI) {
    const auto names = multiSzNames(field->pmszOptions);
    if (!names.empty() && std::find(names.begin(), names.end(), change.value) == names.end()) {
      error = "bad setting " + quoted(change) + ": one of " + joined(names) + " expected";
      return false;
    }
    if (hasControl(change.value)) {
      error = "bad setting " + quoted(change) + ": a text without control characters expected";
      return false;
    }
    done = values.setValue(change.key.c_str(), OEMDM_TYPE_ANSI, change.value.c_str());
  } else if (field->dwType == OEMDM_TYPE_BOOL) {
    if (change.value != "True" && change.value != "False") {
      error = "bad setting " + quoted(change) + ": True or False expected";
      return false;
    }
    done = values.setBool(change.key.c_str(), change.value == "True");
  } else if (field->dwType == OEMDM_TYPE_WIDE) {
    const std::u16string text = sim::toUtf16(change.value);
    if (text.size() > getOemFieldSize(field) / sizeof(WCHAR) || hasControl(change.value)) {
      error = "bad setting " + quoted(change) + ": a text of at most " +
              std::to_string(getOemFieldSize(field) / sizeof(WCHAR)) + " characters expected";
      return false;
    }
    done = values.setValue(change.key.c_str(), OEMDM_TYPE_WIDE, text.c_str());
  } else if (auto range = rangeOf(field->dwType)) {
    long long number = 0;
    if (!readNumber(change.value, range->min, range->max, number)) {
      error = "bad setting " + quoted(change) + ": a number from " + std::to_string(range->min) + " to " +
              std::to_string(range->max) + " expected";
      return false;
    }
    const LONG signedValue = static_cast<LONG>(number);
    const DWORD unsignedValue = static_cast<DWORD>(number);
    done = range->min < 0 ? values.setValue(change.key.c_str(), OEMDM_TYPE_LONG, &signedValue)
                          : values.setValue(change.key.c_str(), OEMDM_TYPE_DWORD, &unsignedValue);
  } else {
    error = "bad setting " + quoted(change) + ": \"" + change.key + "\" takes no text; set its single fields";
    return false;
  }
  if (!done) error = "bad setting " + quoted(change) + ": the private part refused it";
  return done != FALSE;
}

bool setPublic(DEVMODEW& pub, const PublicKeyword& keyword, const Setting& change, std::string& error) {
  long long value = 0;
  if (keyword.options.empty()) {
    if (!readNumber(change.value, keyword.min, keyword.max, value)) {
      error = "bad setting " + quoted(change) + ": a number from " + std::to_string(keyword.min) + " to " +
              std::to_string(keyword.max) + " expected";
      return false;
    }
  } else {
    auto it = std::find_if(keyword.options.begin(), keyword.options.end(),
                           [&](const PublicOption& o) { return o.name == change.value; });
    if (it == keyword.options.end()) {
      std::vector<std::string> names;
      for (const auto& o : keyword.options) names.emplace_back(o.name);
      error = "bad setting " + quoted(change) + ": one of " + joined(names) + " expected";
      return false;
    }
    value = it->value;
  }
  BYTE* at = reinterpret_cast<BYTE*>(&pub) + keyword.offset;
  if (keyword.size == sizeof(short)) {
    const short v = static_cast<short>(value);
    std::memcpy(at, &v, sizeof v);
  } else {
    const DWORD v = static_cast<DWORD>(value);
    std::memcpy(at, &v, sizeof v);
  }
  // A merge takes over only the fields that dmFields names.
  pub.dmFields |= keyword.dmField;
  return true;
}

std::string publicValue(const DEVMODEW& pub, const PublicKeyword& keyword) {
  const BYTE* at = reinterpret_cast<const BYTE*>(&pub) + keyword.offset;
  long long value = 0;
  if (keyword.size == sizeof(short)) {
    short v = 0;
    std::memcpy(&v, at, sizeof v);
    value = v;
  } else {
    DWORD v = 0;
    std::memcpy(&v, at, sizeof v);
    value = v;
  }
  for (const PublicOption& o : keyword.options) {
    if (o.value == value) return std::string(o.name);
  }
  return std::to_string(value);
}

}  // namespace

std::optional<SettingsSession> openSettingsSession(const Invocation& call, std::string& error) {
  SettingsSession session;
  const std::vector<std::string> texts(call.args.begin() + 1, call.args.end());
  auto changes = parseSettings(texts, error);
  if (!changes) return std::nullopt;
  session.changes = std::move(*changes);
  if (!openMachine(call.stateDir, error)) return std::nullopt;
  if (auto missing = installDriverFiles()) {
    error = *missing;
    return std::nullopt;
  }
  const std::u16string printer = sim::toUtf16(call.args[0]);
  if (!printerExists(printer)) {
    error = "no printer \"" + call.args[0] + "\"";
    return std::nullopt;
  }
  // Changing a printer's configuration or defaults is an administrator's task.
  sim::setAdministrator(session.changing());
  host::coreui::PrinterUIOptions access;
  if (!session.changing()) access.access = PRINTER_ACCESS_USE;
  session.ui = host::coreui::PrinterUI::open(printer, error, access);
  if (!session.ui) return std::nullopt;
  return session;
}

std::optional<Setting> parseSetting(std::string_view text) {
  const size_t eq = text.find('=');
  if (eq == std::string_view::npos || eq == 0) return std::nullopt;
  return Setting{std::string(text.substr(0, eq)), std::string(text.substr(eq + 1))};
}

std::optional<std::vector<Setting>> parseSettings(const std::vector<std::string>& texts, std::string& error) {
  std::vector<Setting> out;
  for (const auto& text : texts) {
    auto setting = parseSetting(text);
    if (!setting) {
      error = "bad setting \"" + text + "\": KEY=VALUE expected";
      return std::nullopt;
    }
    out.push_back(std::move(*setting));
  }
  return out;
}

std::optional<std::vector<Setting>> installedOptions(HANDLE printer, const PpdModel& model, std::string& error) {
  std::string problem;
  auto records = host::coreui::readFeatureKeywords(printer, problem);
  if (!records) {
    error = "the printer's installable options are damaged (" + problem +
            "); \"drvhost data PRINTER FeatureKeyword delete\" clears them";
    return std::nullopt;
  }
  std::vector<Setting> out;
  for (auto& [keyword, option] : host::coreui::printerStickyOptions(model, *records)) {
    out.push_back({std::move(keyword), std::move(option)});
  }
  return out;
}

bool storeInstalledOptions(HANDLE printer, const PpdModel& model, const std::vector<Setting>& changes,
                           std::string& error) {
  const KeywordPrefix prefix = prefixOf(printer);
  // Damaged records are refused, not overwritten.
  auto options = installedOptions(printer, model, error);
  if (!options) return false;
  for (const Setting& change : changes) {
    std::string key = change.key;
    if (key == host::coreui::kCtrlDAfterFeature) {
      if (!host::coreui::isCtrlDAfterOption(change.value)) {
        error = "bad option " + quoted(change) + ": True or False expected";
        return false;
      }
    } else {
      CHAR keyword[kKeywordBytes];
      if (!prefix.toPpdKeyword(change.key.c_str(), keyword, sizeof keyword)) keyword[0] = '\0';
      const FeatureInfo* feature = model.feature(keyword);
      if (!feature || !isInstallable(*feature)) {
        error = "bad option " + quoted(change) + ": no installable option \"" + change.key + "\"";
        return false;
      }
      if (!feature->option(change.value)) {
        error = "bad option " + quoted(change) + ": one of " + joined(optionNames(*feature)) + " expected";
        return false;
      }
      key = feature->keyword;
    }
    for (Setting& o : *options) {
      if (o.key == key) o.value = change.value;
    }
  }
  std::vector<host::coreui::FeatureOption> records;
  for (const Setting& o : *options) records.emplace_back(o.key, o.value);
  return host::coreui::writeFeatureKeywords(printer, records, error);
}

std::optional<std::vector<BYTE>> printerDevmode(host::coreui::PrinterUI& ui, std::string& error) {
  DWORD needed = 0;
  GetPrinterW(ui.printer(), 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  if (needed && GetPrinterW(ui.printer(), 2, info.data(), needed, &needed)) {
    const DEVMODEW* stored = reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pDevMode;
    if (stored) return ui.mergeDevmode(stored, static_cast<size_t>(stored->dmSize) + stored->dmDriverExtra, error);
  }
  return ui.defaultDevmode(error);
}

DevmodeEditor::DevmodeEditor(std::vector<BYTE>& devmode, const PpdModel& model, HANDLE printer)
    : m_devmode(devmode),
      m_model(model),
      m_printer(printer),
      m_settings(std::shared_ptr<const PpdModel>(std::shared_ptr<void>(), &model)),
      m_parts(host::coreui::partsOf(devmode)) {
  if (!m_parts.pub || !m_parts.core) {
    m_problem = "the DEVMODE has no core part";
    return;
  }
  if (!findOemDevmode(m_parts.pub)) {
    m_problem = "the DEVMODE has no plug-in part";
    return;
  }
  host::coreui::readSettings(*m_parts.pub, devmode.size(), m_parts.core, m_settings);
}

std::string DevmodeEditor::ppdKeyword(const std::string& key) const {
  CHAR keyword[kKeywordBytes];
  if (!prefixOf(m_printer).toPpdKeyword(key.c_str(), keyword, sizeof keyword)) return key;
  return keyword;
}

bool DevmodeEditor::applyOne(const Setting& change, std::string& error) {
  if (change.key.starts_with('$')) {
    DevmodeValues values(m_parts.pub, nullptr, nullptr);
    return setPrivate(values, change, error);
  }
  if (change.key.starts_with('#')) {
    const PublicKeyword* keyword = findPublic(change.key);
    if (!keyword) {
      std::vector<std::string> names;
      for (const auto& k : publicKeywords()) names.emplace_back(k.key);
      error = "bad setting " + quoted(change) + ": the public fields are " + joined(names);
      return false;
    }
    return setPublic(*m_parts.pub, *keyword, change, error);
  }
  const std::string keyword = change.key.starts_with('%') ? change.key : ppdKeyword(change.key);
  const FeatureInfo* feature = m_model.feature(keyword);
  if (change.key == host::coreui::kCtrlDAfterFeature) {
    error = "bad setting " + quoted(change) + ": a printer setting, which drvhost options sets";
    return false;
  }
  if (!feature) {
    error = "bad setting " + quoted(change) + ": no feature \"" + change.key + "\"";
    return false;
  }
  if (isInstallable(*feature)) {
    error = "bad setting " + quoted(change) + ": an installable option, which drvhost options sets";
    return false;
  }
  if (!m_settings.set(feature->keyword, change.value)) {
    error = "bad setting " + quoted(change) + ": no such option" +
            (feature->options.empty() ? std::string() : "; one of " + joined(optionNames(*feature)) + " expected");
    return false;
  }
  return true;
}

bool DevmodeEditor::apply(const std::vector<Setting>& changes, std::string& error) {
  if (!m_problem.empty()) {
    error = m_problem;
    return false;
  }
  const std::vector<BYTE> before = m_devmode;
  const host::coreui::FeatureSettings settingsBefore = m_settings;
  for (const Setting& change : changes) {
    if (!applyOne(change, error)) {
      m_devmode = before;
      m_settings = settingsBefore;
      return false;
    }
  }
  host::coreui::writeSettings(m_settings, *m_parts.pub, *m_parts.core);
  return true;
}

std::vector<Setting> DevmodeEditor::list() const {
  std::vector<Setting> out;
  if (!m_problem.empty()) return out;
  for (const PublicKeyword& k : publicKeywords()) out.push_back({std::string(k.key), publicValue(*m_parts.pub, k)});
  DevmodeValues values(m_parts.pub, nullptr, nullptr);
  for (const OemDevmodeField* f = getOemFieldTable(); f->pszKeyword; ++f) {
    if (f->dwType == OEMDM_TYPE_RAW) continue;
    CHAR text[DMVALUE_BUFFER_BYTES] = "";
    if (values.getValue(f->pszKeyword, OEMDM_TYPE_ANSI, text, sizeof text, FALSE)) out.push_back({f->pszKeyword, text});
  }
  for (const FeatureInfo& feature : m_model.features()) {
    if (isInstallable(feature)) continue;
    out.push_back({feature.keyword, m_settings.value(feature.keyword).value_or("")});
  }
  return out;
}

}  // namespace drvhost
