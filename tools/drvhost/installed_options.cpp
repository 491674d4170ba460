#include "installed_options.h"

#include "host/coreui/featurekeyword.h"
#include "printer_keywords.h"

namespace drvhost {
namespace {

using host::coreui::FeatureInfo;

// The record's keyword for a change, or the one-line refusal.
bool checkOption(HANDLE printer, const host::coreui::PpdModel& model, const Setting& change, std::string& key,
                 std::string& error) {
  if (change.key == host::coreui::kCtrlDAfterFeature) {
    key = change.key;
    if (host::coreui::isCtrlDAfterOption(change.value)) return true;
    error = "bad option " + quoted(change) + ": True or False expected";
    return false;
  }
  const FeatureInfo* feature = model.feature(printerKeyword(printer, change.key));
  if (!feature || !host::coreui::isInstallable(*feature)) {
    error = "bad option " + quoted(change) + ": no installable option \"" + change.key + "\"";
    return false;
  }
  if (!feature->option(change.value)) {
    error = "bad option " + quoted(change) + ": one of " + joined(optionNames(*feature)) + " expected";
    return false;
  }
  key = feature->keyword;
  return true;
}

}  // namespace

std::optional<std::vector<Setting>> installedOptions(HANDLE printer, const host::coreui::PpdModel& model,
                                                     std::string& error) {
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

bool storeInstalledOptions(HANDLE printer, const host::coreui::PpdModel& model, const std::vector<Setting>& changes,
                           std::string& error) {
  // Damaged records are refused, not overwritten.
  auto options = installedOptions(printer, model, error);
  if (!options) return false;
  for (const Setting& change : changes) {
    std::string key;
    if (!checkOption(printer, model, change, key, error)) return false;
    for (Setting& o : *options) {
      if (o.key == key) o.value = change.value;
    }
  }
  std::vector<host::coreui::FeatureOption> records;
  for (const Setting& o : *options) records.emplace_back(o.key, o.value);
  return host::coreui::writeFeatureKeywords(printer, records, error);
}

}  // namespace drvhost
