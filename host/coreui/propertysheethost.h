// The core driver's user-interface side opening a printer's printing
// preferences (the document sheet on the printer's default DEVMODE) or its
// printer properties (the device sheet), as the core driver does through the
// common property-sheet UI: a working DEVMODE and working options, the
// plug-in's pages beside the core's own tree, committed when the sheet ends
// with OK or Apply, discarded on Cancel.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/coreui/printerui.h"

namespace host::coreui {

enum class SheetKind { Document, Printer };

struct SheetRequest {
  SheetKind kind = SheetKind::Document;
  // Runs once the sheet is shown, with its frame window: the user's actions.
  // Without one the sheet is cancelled as soon as it shows.
  std::function<void(HWND frame)> script;
  // Also draw the core's own document tree (the core hides it when the
  // plug-in asks HideStandardUI for the document sheet).
  bool documentTree = false;
  // The application window that owns the sheet; nullptr: the host makes one.
  HWND owner = nullptr;
};

struct SheetOutcome {
  LONG result = 0;         // CommonPropertySheetUIW's answer (CPSUI_OK, CPSUI_CANCEL, < 0)
  DWORD sheetResult = 0;   // the Result the sheet's functions passed up
  bool stored = false;     // the settings were committed
  std::vector<BYTE> devmode;  // document sheet: the DEVMODE as stored (committed) or as left
};

// Opens the sheet for the printer the PrinterUI holds; nullopt with the step
// that failed in error. The caller's PrinterUI keeps the working options.
std::optional<SheetOutcome> runPropertySheets(PrinterUI& ui, const SheetRequest& request, std::string& error);

// The same for a printer by name, opened as an application opens it.
std::optional<SheetOutcome> runPropertySheets(std::u16string_view printer, const SheetRequest& request,
                                              std::string& error);

// While a document sheet runs on this thread: the DEVMODE it would store
// now (the working DEVMODE with the working options written in); nullopt
// when none runs.
std::optional<std::vector<BYTE>> pendingDevmode();

// The printer's stored default DEVMODE merged into a fresh one (its
// defaults when none is stored): what the printing preferences open on.
std::optional<std::vector<BYTE>> workingDevmode(PrinterUI& ui, std::string& error);

}  // namespace host::coreui
