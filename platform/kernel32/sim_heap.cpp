// The simulation's view of released heap blocks (sim/heap.h).
#include <sim/heap.h>

#include "kernel32/heapfaults.h"

namespace sim {

void observeHeapFrees(HeapFreeObserver observer) { platform::heap::setFreeObserver(std::move(observer)); }

}  // namespace sim
