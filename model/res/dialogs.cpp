// Placeholder until the dialog templates land.
#include "tools/resgen/resspec.h"

namespace resgen {
std::vector<DialogSpec> dialogTemplates(Variant) { return {}; }
}  // namespace resgen
