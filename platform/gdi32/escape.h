// Where ExtEscape on a printer DC goes: the host that made the DC answers for
// its driver (set through <sim/gdi.h>).
#pragma once

#include <windows.h>

#include <functional>
#include <optional>

namespace platform::gdi {

// The driver's answer to an escape on hdc; nullopt when hdc is no DC of the host's.
using EscapeDispatcher =
    std::function<std::optional<int>(HDC hdc, int escape, int cbIn, const void* in, int cbOut, void* out)>;
// Replaces the process's dispatcher; empty: every DC is unknown.
void setEscapeDispatcher(EscapeDispatcher dispatcher);

}  // namespace platform::gdi
