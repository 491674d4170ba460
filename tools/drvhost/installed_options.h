// The printer's installable options and "%CtrlDAfter", which the core driver
// keeps in the printer data "FeatureKeyword" and "FeatureKeywordSize", never
// in a DEVMODE.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "host/coreui/ppdmodel.h"
#include "settings_keys.h"

namespace drvhost {

// Each installable feature's record, else its PPD default, then
// "%CtrlDAfter"; nullopt with the one-line reason when the records are damaged.
std::optional<std::vector<Setting>> installedOptions(HANDLE printer, const host::coreui::PpdModel& model,
                                                     std::string& error);
// Checks every change, then writes all of them; nothing changes on a refusal
// or over damaged records.
bool storeInstalledOptions(HANDLE printer, const host::coreui::PpdModel& model, const std::vector<Setting>& changes,
                           std::string& error);

}  // namespace drvhost
