// Placeholder until the image writer lands.
#include "tools/resgen/writers.h"

namespace resgen {
void addImages(Variant, std::vector<Resource>&) {}
}  // namespace resgen
