// What the driver asks of the plug-in for one job: the job attributes that the
// private DEVMODE part takes from the driver, and whether the plug-in's
// PostScript features take part at all.
#pragma once

#include <prcomoem.h>
#include <windows.h>

// "$BookletSetting" of the DEVMODE's private part from the driver's page order.
BOOL queryJobAttributes(PDEVMODEW pDevmode, const BYTE* pAttributeInfo);
// Print-speed priority: the plug-ins' PostScript features are switched off.
BOOL arePsFeaturesDisabled(HANDLE hPrinter);
