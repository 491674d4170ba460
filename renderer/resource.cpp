// Resources of the rendering modules: the module strings, except in the
// kernel-mode build, which reads no string and keeps no string table.
#include <windows.h>
#include <restable.h>

#ifdef KALP_RENDER_KERNEL
KALP_EXPORT const RESOURCE_TABLE KalpResourceTable = {0, NULL};
#else
#include <versionblock.h>

#include "common/modulestrings.h"

static constexpr VERSION_BLOCK kVersion = makeVersionBlock(1, 4, 0, 0, VFT_DLL, u"1.4.0.0");

static const RESOURCE_ENTRY kEntries[] = {KALP_MODULE_STRING_ROWS,
                                           {RT_VERSION, MAKEINTRESOURCEW(1), KALP_LANG_JAPANESE, kVersion.bytes, kVersion.size}};

KALP_EXPORT const RESOURCE_TABLE KalpResourceTable = {sizeof(kEntries) / sizeof(kEntries[0]), kEntries};
#endif
