#include "family.h"

#include <sim/text.h>

#include "deliverables.h"

namespace drvhost {

sim::DriverSpec familyDriver() {
  sim::DriverSpec driver{.name = kFamilyDriver, .dataFile = kFamilyDataFile};
  for (const auto& deliverable : deliverables()) driver.dependentFiles.push_back(sim::toUtf16(deliverable.fileName));
  return driver;
}

}  // namespace drvhost
