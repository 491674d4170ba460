// The "$" private keywords of a DEVMODE's plug-in part ($JobType=Proof,
// $DocumentName=...): checked, written and listed, texts in UTF-8.
#pragma once

#include <windows.h>
#include <wingdi.h>

#include <string>
#include <vector>

#include "settings_keys.h"

namespace drvhost {

// Whether the DEVMODE behind pub carries the plug-in's part.
bool hasPrivatePart(DEVMODEW& pub);
// Checks one "$" change (its keyword, its type's form, the range the device
// takes) and writes it; false with the one-line reason, the part unchanged.
bool setPrivateSetting(DEVMODEW& pub, const Setting& change, std::string& error);
// Every "$" keyword but the raw ones with its current value, in the table's
// order.
std::vector<Setting> privateSettings(DEVMODEW& pub);

}  // namespace drvhost
