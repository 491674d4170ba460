// Faults injected into the platform for tests. Process-wide; dropping the
// current machine (Machine::reset) clears them.
#pragma once

namespace sim {

// After the next afterCount allocations from any heap (HeapAlloc, a moving
// HeapReAlloc, GlobalAlloc, LocalAlloc) have succeeded, every further one fails
// until clearFaults().
void failAllocations(int afterCount);
// HeapReAlloc cannot grow a block where it stands: growth must move the block,
// and with HEAP_REALLOC_IN_PLACE_ONLY it fails.
void refuseInPlaceGrowth(bool refuse);
void clearFaults();

}  // namespace sim
