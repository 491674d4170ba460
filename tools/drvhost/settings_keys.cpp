#include "settings_keys.h"

#include <sim/spooler.h>
#include <sim/text.h>
#include <winspool.h>

#include "family.h"
#include "host/coreui/featurekeyword.h"
#include "host/coreui/publicfields.h"
#include "machine_state.h"
#include "printer_keywords.h"
#include "private_settings.h"

namespace drvhost {
namespace {

using host::coreui::FeatureInfo;
using host::coreui::isInstallable;
using host::coreui::PpdModel;
using host::coreui::PublicField;

std::vector<std::string> publicKeywords() {
  std::vector<std::string> names;
  for (const PublicField& f : host::coreui::publicFields()) {
    if (!f.keyword.empty()) names.emplace_back(f.keyword);
  }
  return names;
}

bool setPublic(DEVMODEW& pub, const Setting& change, std::string& error) {
  const PublicField* field = host::coreui::findPublicField(change.key);
  if (!field) {
    error = "bad setting " + quoted(change) + ": the public fields are " + joined(publicKeywords());
    return false;
  }
  const auto value = host::coreui::publicValueOf(*field, change.value);
  if (!value) {
    std::vector<std::string> names;
    for (const auto& o : field->options) names.emplace_back(o.name);
    error = "bad setting " + quoted(change) + ": " +
            (names.empty() ? "a number from " + std::to_string(field->min) + " to " + std::to_string(field->max)
                           : "one of " + joined(names)) +
            " expected";
    return false;
  }
  host::coreui::writePublicField(pub, *field, *value);
  return true;
}

}  // namespace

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
    error = noPrinter(call.args[0]);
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
  if (!hasPrivatePart(*m_parts.pub)) {
    m_problem = "the DEVMODE has no plug-in part";
    return;
  }
  host::coreui::readSettings(*m_parts.pub, devmode.size(), m_parts.core, m_settings);
}

bool DevmodeEditor::applyFeature(const Setting& change, std::string& error) {
  const std::string keyword = change.key.starts_with('%') ? change.key : printerKeyword(m_printer, change.key);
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

bool DevmodeEditor::applyOne(const Setting& change, std::string& error) {
  if (change.key.starts_with('$')) return setPrivateSetting(*m_parts.pub, change, error);
  if (change.key.starts_with('#')) return setPublic(*m_parts.pub, change, error);
  return applyFeature(change, error);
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
  for (const PublicField& f : host::coreui::publicFields()) {
    if (!f.keyword.empty()) {
      out.push_back(
          {std::string(f.keyword), host::coreui::publicValueText(f, host::coreui::readPublicField(*m_parts.pub, f))});
    }
  }
  for (Setting& s : privateSettings(*m_parts.pub)) out.push_back(std::move(s));
  for (const FeatureInfo& feature : m_model.features()) {
    if (isInstallable(feature)) continue;
    out.push_back({feature.keyword, m_settings.value(feature.keyword).value_or("")});
  }
  return out;
}

}  // namespace drvhost
