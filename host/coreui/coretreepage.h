// The core driver's own tree page of a sheet: its document or printer tree
// with the items the plug-in adds behind them (CommonUIProp's two passes),
// handed to the common UI as one standard tree page. The page's callback
// takes a changed driver item into the working options, then asks the
// plug-in's tree callback.
#pragma once

#include <compstui.h>
#include <prcomoem.h>
#include <printoem.h>

#include <string>
#include <vector>

#include "host/coreui/coreui.h"

namespace host::coreui {

class CoreTreePage {
 public:
  // mode: OEMCUIP_DOCPROP or OEMCUIP_PRNPROP.
  CoreTreePage(CoreUI& core, IPrintOemUI2* plugin, DWORD mode, HANDLE printer, std::u16string printerName,
               HANDLE heap, PDEVMODEW publicDm, PVOID oemDm);
  CoreTreePage(const CoreTreePage&) = delete;
  CoreTreePage& operator=(const CoreTreePage&) = delete;

  // Both passes; false with the step in error (the page is then not added).
  bool prepare(std::string& error);
  // Adds the page to the sheet; its handle, or nullptr.
  HANDLE add(HANDLE hComPropSheet, PFNCOMPROPSHEET pfnComPropSheet);

  const std::vector<OPTITEM>& items() const { return m_items; }
  const OEMCUIPPARAM& param() const { return m_param; }
  // The driver items' selections into the core's tree and working options.
  void takeSelections();

 private:
  static LONG APIENTRY callback(PCPSUICBPARAM pCallbackParam);
  DriverTree& tree();

  CoreUI& m_core;
  IPrintOemUI2* m_plugin;
  DWORD m_mode;
  std::u16string m_printerName;
  std::u16string m_tabName;
  OEMCUIPPARAM m_param{};
  std::vector<OPTITEM> m_items;  // the driver's items, then the plug-in's
  DLGPAGE m_page{};
  COMPROPSHEETUI m_sheet{};
};

}  // namespace host::coreui
