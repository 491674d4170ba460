// The device's option pairs stored into the core driver's installable options
// ("FeatureKeyword", records of keyword NUL option NUL LF ended by a NUL, and
// "FeatureKeywordSize"): a stored record of a pair's keyword takes the pair's
// option; every other record stays as it is.
#pragma once

#include <windows.h>

#include "ui/devicequery.h"

// FALSE, with nothing written, when the stored records cannot be read whole
// (damaged, or larger than a DWORD can say) or the write fails; a printer
// without records keeps none.
BOOL storeFeatureKeywords(HANDLE hPrinter, const DevicePairRecord* pPairs, DWORD cPairs);
