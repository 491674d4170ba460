// UTF-8 / UTF-16 helpers and Windows' case rules, for host/, tools/ and tests
// (declared in platform/internal/text.h, the platform's own).
#pragma once

#include "../../../internal/text.h"
