// Placeholder until the dialog template writer lands.
#include "tools/resgen/writers.h"

namespace resgen {
void addDialogs(Variant, std::vector<Resource>&) {}
}  // namespace resgen
