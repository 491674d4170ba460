// What the heaps release, for tests that look at a block's last contents.
#pragma once

#include <cstddef>
#include <functional>

namespace sim {

// Called by HeapFree (and so GlobalFree, LocalFree) with a block's requested
// bytes just before it is released, on the freeing thread; it must not call
// the heaps. An empty observer ends the observation; dropping the current
// machine (Machine::reset) ends it too.
using HeapFreeObserver = std::function<void(const void* data, std::size_t size)>;
void observeHeapFrees(HeapFreeObserver observer);

}  // namespace sim
