// The document pages beside the Advanced page: Paper/Output, Graphics (colour
// printers only) and Layout, each added when its page object can be made.
#pragma once

#include <prsht.h>
#include <windows.h>

#include "ui/sheetcontext.h"

BOOL addDocumentPages(SheetContext* pContext, PROPSHEETPAGEW* pTemplate, HANDLE hPrinter);
// The page objects made for the sheet, deleted with it.
void deleteDocumentPages(SheetContext* pContext);
// The Paper/Output page's template for the printer.
WORD paperOutputTemplate(SheetContext* pContext, HANDLE hPrinter);
