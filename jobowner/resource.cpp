// Resources of the job-owner attribute library: it reads no string, so its
// table is empty.
#include <windows.h>
#include <restable.h>

KALP_EXPORT const RESOURCE_TABLE KalpResourceTable = {0, NULL};
