// The machine's user and computer names' failures and its Windows version,
// for host/, tools/ and tests (declared in platform/machine/identity.h).
#pragma once

#include "../../../machine/identity.h"
