// The core driver's configuration file: its version resource.
#include <windows.h>
#include <restable.h>
#include <versionblock.h>

static constexpr VERSION_BLOCK kVersion = makeVersionBlock(6, 0, 100, 1, VFT_DLL, u"6.0.100.1");

static const RESOURCE_ENTRY kEntries[] = {{RT_VERSION, MAKEINTRESOURCEW(1), 1033, kVersion.bytes, kVersion.size}};

KALP_EXPORT const RESOURCE_TABLE KalpResourceTable = {sizeof(kEntries) / sizeof(kEntries[0]), kEntries};
