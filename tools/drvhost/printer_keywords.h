// The plug-ins name the family's own features with the internal prefix "QV"
// (QVHardDisk); a printer description spells them with the first two letters
// of its file name (TVHardDisk in TVLP4150.PPD). drvhost takes either.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace drvhost {

// The keyword as the printer's description spells it; unchanged when it has
// no internal prefix or the description's file name gives no prefix.
std::string printerKeyword(HANDLE printer, std::string_view keyword);

}  // namespace drvhost
