// The module's activation context for its pages: made at the first page that
// needs it, released at module detach.
#pragma once

#include <prsht.h>
#include <windows.h>

#define MANIFEST_RESOURCE_ID 2

// The page uses the module's context (PSP_USEFUSIONCONTEXT); FALSE and the
// page unchanged when the context cannot be made.
BOOL usePageActivationContext(PROPSHEETPAGEW* pPage);
void releasePageActivationContext();
