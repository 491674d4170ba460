// The module strings that every plug-in module's own string table holds
// (ids of common/coremain.h), language 1041. One definition for all tables.
#pragma once

#include <restable.h>

#define KALP_LANG_JAPANESE 1041

#define KALP_TEXT_SETTINGS_KEY u"Software\\Tevra\\Tevra PostScript Printer Driver\\"
#define KALP_TEXT_SPOOLER_PROCESSOR u"kalpdrvm.dll"
#define KALP_TEXT_JOBOWNER_LIBRARY u"kalzown32.dll"
#define KALP_TEXT_DEVICE_LIBRARY u"kalzdev.dll"
#define KALP_TEXT_AUX_LIBRARY u"kalzaux32.dll"

// Rows 1, 2, 5, 6, 7 and 8 of a plug-in module's table.
#define KALP_MODULE_STRING_ROWS                                        \
  STRING_RESOURCE(1, KALP_LANG_JAPANESE, KALP_TEXT_SETTINGS_KEY),      \
      STRING_RESOURCE(2, KALP_LANG_JAPANESE, u"kalpdrvj"),             \
      STRING_RESOURCE(5, KALP_LANG_JAPANESE, KALP_TEXT_SPOOLER_PROCESSOR), \
      STRING_RESOURCE(6, KALP_LANG_JAPANESE, KALP_TEXT_JOBOWNER_LIBRARY),  \
      STRING_RESOURCE(7, KALP_LANG_JAPANESE, KALP_TEXT_DEVICE_LIBRARY),    \
      STRING_RESOURCE(8, KALP_LANG_JAPANESE, KALP_TEXT_AUX_LIBRARY)
