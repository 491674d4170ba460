// The printer-sticky settings the core driver keeps in the printer's data, as
// Windows' PostScript driver does: the installable options of the PPD and the
// driver's "%CtrlDAfter", one record each in "FeatureKeyword" (keyword NUL
// option NUL LF ..., a NUL behind the last) with its size in
// "FeatureKeywordSize". Both the driver's sides and drvhost read them here.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/coreui/ppdmodel.h"
#include "host/coreui/settings.h"

namespace host::coreui {

// Send Ctrl-D after each job: a driver setting of the printer, not of a document.
inline constexpr std::string_view kCtrlDAfterFeature = "%CtrlDAfter";
inline constexpr std::string_view kCtrlDAfterDefault = "False";
inline constexpr std::string_view kCtrlDAfterOptions[] = {"True", "False"};
bool isCtrlDAfterOption(std::string_view option);

// A printer-description feature of the installable options group.
bool isInstallable(const FeatureInfo& feature);

// The records up to the closing NUL (or the end); nullopt with the reason
// when a record is cut or lacks its line feed.
std::optional<std::vector<FeatureOption>> parseFeatureKeywords(std::string_view bytes, std::string& problem);
std::string formatFeatureKeywords(const std::vector<FeatureOption>& records);

// The printer's records; an empty list without "FeatureKeyword". nullopt
// with the reason for a damaged set (a size that is missing, no DWORD or
// smaller than the records, a damaged record).
std::optional<std::vector<FeatureOption>> readFeatureKeywords(HANDLE printer, std::string& problem);
// Writes the records and their size; false with the one-line reason.
bool writeFeatureKeywords(HANDLE printer, const std::vector<FeatureOption>& records, std::string& error);

// Every installable feature of the model in its order, then "%CtrlDAfter":
// the first record of the keyword when the feature has that option, else the
// default.
std::vector<FeatureOption> printerStickyOptions(const PpdModel& model, const std::vector<FeatureOption>& records);

// The printer's installable options set in a session's working options, so
// that its constraints see the printer as it is equipped. Damaged records are
// refused whole: the PPD's defaults apply and false comes back with the reason
// (the caller tells its user, as drvhost does in one line).
bool takePrinterSticky(HANDLE printer, FeatureSettings& settings, std::string& problem);

}  // namespace host::coreui
