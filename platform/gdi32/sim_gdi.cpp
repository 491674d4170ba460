// The simulation's hook into GDI's print path (sim/gdi.h).
#include <sim/gdi.h>

#include <type_traits>

#include "gdi32/escape.h"

namespace sim {

static_assert(std::is_same_v<EscapeDispatcher, platform::gdi::EscapeDispatcher>);

void setEscapeDispatcher(EscapeDispatcher dispatcher) { platform::gdi::setEscapeDispatcher(std::move(dispatcher)); }

}  // namespace sim
