// String table of the user-interface plug-in.
#include <windows.h>
#include <restable.h>

#include <versionblock.h>

#include "common/modulestrings.h"

// The version stands here twice, as four numbers and as text, so both must change together.
static constexpr VERSION_BLOCK kVersion = makeVersionBlock(1, 4, 0, 0, VFT_DLL, u"1.4.0.0");

static const RESOURCE_ENTRY kEntries[] = {KALP_MODULE_STRING_ROWS,
                                           {RT_VERSION, MAKEINTRESOURCEW(1), KALP_LANG_JAPANESE, kVersion.bytes, kVersion.size}};

// The row count comes from the array, so added rows are counted automatically.
KALP_EXPORT const RESOURCE_TABLE KalpResourceTable = {sizeof(kEntries) / sizeof(kEntries[0]), kEntries};
