// Printer installation, upgrade and deletion as the spooler reports them.
#pragma once

#include <windows.h>

// The largest printer record that setRawOnlyAttribute rewrites, exclusive.
#define RAWONLY_RECORD_LIMIT 8192

// Writes the model's capability and support values into the printer data;
// bInstall also forgets the network address, classifies the port and sets
// the raw-only attribute.
BOOL initializePrinter(HANDLE hPrinter, BOOL bInstall);
// PRINTER_ATTRIBUTE_RAW_ONLY into a printer record below RAWONLY_RECORD_LIMIT
// bytes.
void setRawOnlyAttribute(HANDLE hPrinter);
// DRIVER_UPGRADE_INFO_1: initializePrinter of the named printer without the
// installation steps.
BOOL upgradePrinter(DWORD dwLevel, PBYTE pUpgradeInfo);
// PRINTER_EVENT_INITIALIZE installs; the delete events drop the per-user key.
BOOL printerEvent(PWSTR pszPrinterName, INT iEvent, DWORD dwFlags, LPARAM lParam);
