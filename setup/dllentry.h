// The setup helper's own small module state.
#pragma once

#include <windows.h>

// String 1 of the helper's table: the settings key, the only entry it reads.
#define IDS_SETUP_SETTINGS_KEY 1

HINSTANCE getSetupInstance(void);
// Full path of the helper's own file (ANSI).
LPCSTR getSetupFileName(void);
