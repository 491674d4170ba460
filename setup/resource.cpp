// String table of the setup helper (ids 1, 2 and 4 to 10) and its exports by ordinal.
#include <windows.h>
#include <restable.h>

#include "common/modulestrings.h"

static const RESOURCE_ENTRY kEntries[] = {
    STRING_RESOURCE(1, KALP_LANG_JAPANESE, KALP_TEXT_SETTINGS_KEY),
    STRING_RESOURCE(2, KALP_LANG_JAPANESE, u"kalpdrvj.fpl"),
    STRING_RESOURCE(4, KALP_LANG_JAPANESE, u"kalpextu.dll"),
    STRING_RESOURCE(5, KALP_LANG_JAPANESE, KALP_TEXT_SPOOLER_PROCESSOR),
    STRING_RESOURCE(6, KALP_LANG_JAPANESE, KALP_TEXT_JOBOWNER_LIBRARY),
    STRING_RESOURCE(7, KALP_LANG_JAPANESE, KALP_TEXT_DEVICE_LIBRARY),
    STRING_RESOURCE(8, KALP_LANG_JAPANESE, KALP_TEXT_AUX_LIBRARY),
    STRING_RESOURCE(9, KALP_LANG_JAPANESE, u"kalpdrvj.hlp"),
    STRING_RESOURCE(10, KALP_LANG_JAPANESE, u"https://www.tevra.example/"),
};

KALP_EXPORT const RESOURCE_TABLE KalpResourceTable = {sizeof(kEntries) / sizeof(kEntries[0]), kEntries};

KALP_EXPORT const ORDINAL_ENTRY KalpOrdinalTable[] = {
    {1, "QvpsCreatePRNID"},
    {2, "QvpsEnumDependentFiles"},
    {3, "QvpsGarbageUserPrinterData"},
    {0, NULL},
};
