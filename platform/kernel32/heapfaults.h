// Allocation faults of every heap (set through <sim/faults.h>). Process-wide;
// dropping the current machine clears them.
#pragma once

#include <cstddef>
#include <functional>

namespace platform::heap {

// After afterCount more allocations succeed, every further one fails.
void failAllocations(int afterCount);
// Growth must move the block; HEAP_REALLOC_IN_PLACE_ONLY growth fails.
void refuseInPlaceGrowth(bool refuse);
void clearFaults();
// Sees every block HeapFree releases (set through <sim/heap.h>); empty: none.
using FreeObserver = std::function<void(const void* data, std::size_t size)>;
void setFreeObserver(FreeObserver observer);

}  // namespace platform::heap
