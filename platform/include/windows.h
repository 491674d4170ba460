// The Win32 subset that the modules use. Declarations are this project's own.
#pragma once

#include <win/types.h>
#include <win/error.h>
#include <win/kernel32.h>
#include <win/profile.h>
#include <win/strings.h>
#include <win/advapi32.h>
#include <win/crt.h>
#include <win/user32.h>
#include <win/actctx.h>
#include <win/shell.h>
#include <win/controls.h>
#include <wingdi.h>
