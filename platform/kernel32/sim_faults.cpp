// The simulation's faults of the heaps (sim/faults.h).
#include <sim/faults.h>

#include "kernel32/heapfaults.h"

namespace sim {

void failAllocations(int afterCount) { platform::heap::failAllocations(afterCount); }
void refuseInPlaceGrowth(bool refuse) { platform::heap::refuseInPlaceGrowth(refuse); }
void clearFaults() { platform::heap::clearFaults(); }

}  // namespace sim
