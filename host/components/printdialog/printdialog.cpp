// One string table, no code: the library is only ever loaded as a data file.
// PRINTDIALOG_FALLBACK builds the multilingual fallback file.
#include "host/components/printdialog/printdialog.h"

#include <restable.h>

#ifdef PRINTDIALOG_FALLBACK
static const RESOURCE_ENTRY kEntries[] = {
    STRING_RESOURCE(PRINTDIALOG_TITLE_ID, PRINTDIALOG_FALLBACK_LANGUAGE, PRINTDIALOG_FALLBACK_TITLE),
};
#else
static const RESOURCE_ENTRY kEntries[] = {
    STRING_RESOURCE(PRINTDIALOG_TITLE_ID, PRINTDIALOG_SYSTEM_LANGUAGE, PRINTDIALOG_SYSTEM_TITLE),
};
#endif

KALP_EXPORT const RESOURCE_TABLE KalpResourceTable = {sizeof kEntries / sizeof kEntries[0], kEntries};
