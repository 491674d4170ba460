#include "prefs_changes.h"

#include <sim/text.h>
#include <winspool.h>

#include "printer_data_text.h"
#include "settings_keys.h"

namespace drvhost {
namespace {

constexpr char16_t kPrintersKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\";
constexpr char16_t kPrinterDataKey[] = u"\\PrinterDriverData";
constexpr DWORD kMaxValueName = 16384;

// Every printer data value of the printer, in the key's order.
void readData(const std::u16string& printer, std::map<std::string, std::string>& data,
              std::vector<std::string>& order) {
  HKEY key = nullptr;
  const std::u16string path = kPrintersKey + printer + kPrinterDataKey;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  std::vector<WCHAR> name(kMaxValueName);
  for (DWORD index = 0;; ++index) {
    DWORD nameLength = kMaxValueName;
    DWORD type = 0;
    DWORD size = 0;
    if (RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
    std::vector<BYTE> value(size);
    nameLength = kMaxValueName;
    if (RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type, value.data(), &size) != ERROR_SUCCESS) {
      break;
    }
    value.resize(size);
    std::string text = sim::toUtf8(std::u16string(name.data(), nameLength));
    order.push_back(text);
    data[text] = describePrinterValue(type, value);
  }
  RegCloseKey(key);
}

}  // namespace

std::optional<PrefsChanges> PrefsChanges::take(host::coreui::PrinterUI& ui, const std::vector<BYTE>* devmode,
                                               std::string& error) {
  PrefsChanges out;
  std::optional<std::vector<BYTE>> settings;
  if (devmode) {
    settings = *devmode;
  } else {
    settings = printerDevmode(ui, error);
    if (!settings) return std::nullopt;
  }
  DevmodeEditor editor(*settings, ui.model(), ui.printer());
  if (!editor.problem().empty()) {
    error = editor.problem();
    return std::nullopt;
  }
  for (Setting& s : editor.list()) out.m_settings.emplace_back(std::move(s.key), std::move(s.value));
  readData(ui.name(), out.m_data, out.m_dataOrder);
  return out;
}

void PrefsChanges::print(const PrefsChanges& later, std::FILE* out) const {
  std::map<std::string, std::string> before(m_settings.begin(), m_settings.end());
  for (const auto& [key, value] : later.m_settings) {
    auto at = before.find(key);
    if (at == before.end() || at->second != value) std::fprintf(out, "%s=%s\n", key.c_str(), value.c_str());
  }
  for (const std::string& name : later.m_dataOrder) {
    const std::string& value = later.m_data.at(name);
    auto at = m_data.find(name);
    if (at == m_data.end() || at->second != value) std::fprintf(out, "%s  %s\n", name.c_str(), value.c_str());
  }
}

}  // namespace drvhost
