// The simulated machine, for host/, tools/ and tests: its declaration is the
// platform's ground floor (platform/machine/machine.h).
#pragma once

#include "../../../machine/machine.h"
