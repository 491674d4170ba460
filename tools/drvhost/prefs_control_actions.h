// drvhost prefs' actions on one control of a dialog (click, picture, pick,
// list, type, paste, select-all, spin, track, time, help, show ID): the
// control found by its id and reached as a user reaches it, else refused.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

#include "prefs_pictures.h"
#include "prefs_script.h"

namespace drvhost {

// False with the reason when the line is refused.
bool actOnControl(const ScriptAction& action, HWND dialog, PrefsPictures& pictures, std::FILE* out,
                  std::string& reason);

}  // namespace drvhost
