// The device family's driver as drvhost installs it: the core PostScript
// driver with the family's printer description, the deliverables as its
// dependent files.
#pragma once

#include <sim/spooler.h>

#include <string>

namespace drvhost {

// The printer description of model 9011 and the driver named by its NickName.
inline constexpr char16_t kFamilyDriver[] = u"Tevra Color Lumaprint 4150D PS";
inline constexpr char16_t kFamilyDataFile[] = u"TVLP4150.PPD";
inline constexpr char16_t kDefaultPrinter[] = u"Tevra Color Lumaprint 4150D";
inline constexpr char16_t kDefaultPort[] = u"FILE:";

sim::DriverSpec familyDriver();

}  // namespace drvhost
