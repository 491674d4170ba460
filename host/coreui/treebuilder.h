// The core driver's own document and printer trees over a printer
// description. The document tree: the paper-size item (its options the form
// names, the custom size with icon 0), the custom page size item with its edit
// button, the driver's PostScript options and the PPD's printer features. The
// printer tree: the form-to-tray table with one item per tray, and the
// installable options.
#pragma once

#include <memory>

#include "host/coreui/drivertree.h"
#include "host/coreui/ppdmodel.h"

namespace host::coreui {

// The core's resource ids of the items the plug-in looks for.
inline constexpr WORD kCustomSizeItemName = 418;
inline constexpr WORD kCustomSizeEditTitle = 417;
inline constexpr WORD kFormTrayTableName = 64798;
// The common UI's icon of a standard form.
inline constexpr ULONG_PTR kStdFormIcon = 64054;
// The InputSlot option that stands for the form-to-tray table, no tray of its own.
inline constexpr std::string_view kFormTrayTableSlot = "*UseFormTrayTable";

std::unique_ptr<DriverTree> buildDocumentTree(const PpdModel& model);
std::unique_ptr<DriverTree> buildPrinterTree(const PpdModel& model);

}  // namespace host::coreui
