// Resources of the model library: for now the module strings of its table.
#include <windows.h>
#include <restable.h>

#include "common/modulestrings.h"

static const RESOURCE_ENTRY kEntries[] = {KALP_MODULE_STRING_ROWS};

KALP_EXPORT const RESOURCE_TABLE KalpResourceTable = {sizeof(kEntries) / sizeof(kEntries[0]), kEntries};
