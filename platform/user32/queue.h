// The calling thread's queue of posted messages, as the pump drains it.
#pragma once

#include <windows.h>

#include <cstddef>

namespace platform::user32 {

// Dispatches the calling thread's posted messages in order, those posted
// meanwhile included, until none is left; the number dispatched.
size_t pumpMessages();
// How many posted messages wait in the calling thread's queue.
size_t pendingMessages();

}  // namespace platform::user32
