// What the model library says the printer can do, stored as printer data at
// installation and upgrade, and whether the outside authentication component
// serves the printer.
#pragma once

#include <windows.h>

class PDValue;

// Capability bits that the plug-in object's work tests.
#define CAPABILITY_PORT_PROTOCOL 0x00001000
#define CAPABILITY_AUTH_TOOL 0x00100000

// Questions 1001, 102, 103 (else 101) and 105; FALSE without a document-server
// answer or when a value cannot be written.
BOOL storeCapabilities(PDValue* pValue, WORD wPrinterType);
// Whether the outside authentication component can be used for the printer.
BOOL isAuthToolInstalled(PDValue* pValue);
