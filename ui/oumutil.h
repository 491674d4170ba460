// Small operations on the private DEVMODE part shared by the plug-in object and
// the pages.
#pragma once

#include <windows.h>

struct OemDevmode;

// "$IntUserSize" off, "$IntUserSizeName" empty, width and height 0, in this
// order, stopping at the first refused write; the last write's answer.
BOOL setUserSizeDefaults(OemDevmode* pDevmode);
