// The core driver's tree items seen by the last second pass of CommonUIProp in
// the process, kept for the next sheet of the same printer and core session.
// A sheet takes them only when both match, and the copy is cleared when the
// sheet that may use it is destroyed, so no later sheet reads a dead tree.
#pragma once

#include <compstui.h>
#include <printoem.h>
#include <windows.h>

class DriverItemStore {
 public:
  // The second pass of a tree: its items, printer and session.
  static void remember(const OEMCUIPPARAM* pParam);
  // The items for a sheet of this printer and session; FALSE (and NULL, 0)
  // when the stored items belong to another printer or session, or none are stored.
  static BOOL take(HANDLE hPrinter, POEMUIOBJ poemuiobj, POPTITEM* ppItems, DWORD* pcItems);
  // Forgets the items when they belong to this printer and session.
  static void forget(HANDLE hPrinter, POEMUIOBJ poemuiobj);
  static void clear();
};
