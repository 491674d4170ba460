#include "host/coreui/coretreepage.h"

#include "host/coreui/plugin.h"

namespace host::coreui {

CoreTreePage::CoreTreePage(CoreUI& core, IPrintOemUI2* plugin, DWORD mode, HANDLE printer,
                           std::u16string printerName, HANDLE heap, PDEVMODEW publicDm, PVOID oemDm)
    : m_core(core), m_plugin(plugin), m_mode(mode), m_printerName(std::move(printerName)) {
  m_param.cbSize = sizeof(m_param);
  m_param.poemuiobj = core.session();
  m_param.hPrinter = printer;
  m_param.pPrinterName = m_printerName.data();
  m_param.hOEMHeap = heap;
  m_param.pPublicDM = publicDm;
  m_param.pOEMDM = oemDm;
  m_tabName = mode == OEMCUIP_DOCPROP ? u"Advanced" : u"Device Settings";
}

DriverTree& CoreTreePage::tree() { return m_mode == OEMCUIP_DOCPROP ? m_core.documentTree() : m_core.printerTree(); }

bool CoreTreePage::prepare(std::string& error) {
  DriverTree& driver = tree();
  driver.select(m_core.settings());
  m_param.pOEMOptItems = nullptr;
  m_param.cOEMOptItems = 0;
  HRESULT hr = m_plugin->CommonUIProp(m_mode, &m_param);
  if (FAILED(hr)) {
    error = describeFailure("CommonUIProp pass 1", hr);
    return false;
  }
  m_items.assign(driver.items(), driver.items() + driver.count());
  m_items.resize(driver.count() + m_param.cOEMOptItems, OPTITEM{});
  m_param.pDrvOptItems = m_items.data();
  m_param.cDrvOptItems = driver.count();
  // The plug-in fills the first of its items whose cbSize is 0.
  static OPTITEM noItems{};
  m_param.pOEMOptItems = m_param.cOEMOptItems ? m_items.data() + driver.count() : &noItems;
  hr = m_plugin->CommonUIProp(m_mode, &m_param);
  if (FAILED(hr)) {
    error = describeFailure("CommonUIProp pass 2", hr);
    return false;
  }
  return true;
}

HANDLE CoreTreePage::add(HANDLE hComPropSheet, PFNCOMPROPSHEET pfnComPropSheet) {
  m_page.cbSize = sizeof(m_page);
  m_page.pTabName = m_tabName.data();
  m_page.DlgTemplateID = DP_STD_TREEVIEWPAGE;
  m_sheet.cbSize = sizeof(m_sheet);
  m_sheet.Flags = CPSUIF_UPDATE_PERMISSION;
  m_sheet.UserData = reinterpret_cast<ULONG_PTR>(this);
  m_sheet.pfnCallBack = callback;
  m_sheet.pOptItem = m_items.data();
  m_sheet.cOptItem = static_cast<WORD>(m_items.size());
  m_sheet.pDlgPage = &m_page;
  m_sheet.cDlgPage = 1;
  LONG pages = 0;
  return reinterpret_cast<HANDLE>(pfnComPropSheet(hComPropSheet, CPSFUNC_ADD_PCOMPROPSHEETUIW,
                                                  reinterpret_cast<LPARAM>(&m_sheet), reinterpret_cast<LPARAM>(&pages)));
}

void CoreTreePage::takeSelections() {
  DriverTree& driver = tree();
  for (DWORD i = 0; i < driver.count(); ++i) {
    driver.items()[i].Sel = m_items[i].Sel;
    driver.items()[i].Flags = m_items[i].Flags;
    if (auto option = driver.selectedOption(i)) m_core.settings().set(option->first, option->second);
  }
}

LONG APIENTRY CoreTreePage::callback(PCPSUICBPARAM pCallbackParam) {
  auto* self = reinterpret_cast<CoreTreePage*>(pCallbackParam->UserData);
  if (pCallbackParam->Reason == CPSUICB_REASON_SEL_CHANGED) self->takeSelections();
  if (!self->m_param.OEMCUIPCallback) return CPSUICB_ACTION_NONE;
  return self->m_param.OEMCUIPCallback(pCallbackParam, &self->m_param);
}

}  // namespace host::coreui
