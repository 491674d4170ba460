// Window classes as CreateWindowExW finds them.
#pragma once

#include "user32/windowstate.h"

namespace platform::user32 {

// By name (without case) or atom: a local class of instance, then a global
// class, then a system class; null when none. Lock held.
std::shared_ptr<WindowClass> findClass(WindowState& state, LPCWSTR name, HINSTANCE instance);

}  // namespace platform::user32
