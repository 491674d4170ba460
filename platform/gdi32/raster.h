// The raster operations shared by the block transfers and the drawing
// functions: ternary ROPs over pattern, source and destination pixels.
#pragma once

#include "gdi32/dc.h"

namespace platform::gdi {

// The ROP's answer for each bit of the three operands.
DWORD applyRop(DWORD rop, DWORD pattern, DWORD source, DWORD dest);
bool ropNeedsSource(DWORD rop);
bool ropNeedsPattern(DWORD rop);

// A rectangle of device pixels (right and bottom excluded) filled with the
// colour through the ROP (PATCOPY: painted), clipped to the DC.
void fillDevice(DeviceContext& dc, RECT device, COLORREF color, DWORD rop = 0x00F00021UL);
// The same with logical coordinates.
void fillLogical(DeviceContext& dc, const RECT& logical, COLORREF color, DWORD rop = 0x00F00021UL);
// One device pixel drawn in colour, when inside the clip.
void plot(DeviceContext& dc, int x, int y, COLORREF color);

// The colour of a brush handle: a brush object, or a system colour index + 1
// as window classes give them. False for what is neither.
bool brushColor(HBRUSH brush, COLORREF& color, bool& hollow);

}  // namespace platform::gdi
