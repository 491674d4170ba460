// The option keywords behind the entries of a tree item or of a page's
// control: the item a control is bound to is found through the page's
// control objects, its options stand in the printer description's order.
#pragma once

#include <compstui.h>
#include <windows.h>

#include <string>
#include <string_view>

#include "host/coreui/ppdmodel.h"

namespace drvhost {

// The printer description the option keywords are read from.
void readOptionKeywordsFrom(const host::coreui::PpdModel* pModel);
// The keyword of a core's or the plug-in's item; NULL when it has none.
const char* itemKeyword(const OPTITEM& item);
// The index of OPTION among the item's options; -1 when it is none of them.
int optionIndex(const OPTITEM& item, std::string_view option);
// The item bound to a control of a plug-in dialog or page; NULL when none is.
const OPTITEM* boundItem(HWND dialog, HWND control);
// The text the control shows for OPTION of its bound item; empty when none.
std::u16string boundOptionText(HWND dialog, HWND control, std::string_view option);

}  // namespace drvhost
