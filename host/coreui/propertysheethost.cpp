#include "host/coreui/propertysheethost.h"

#include <compstui.h>
#include <winspool.h>

#include <sim/commctrl.h>
#include <sim/compstui.h>

#include <memory>

#include "host/coreui/coretreepage.h"
#include "host/coreui/featurekeyword.h"

namespace host::coreui {
namespace {

constexpr char16_t kOwnerClass[] = u"KalpApplication";
constexpr char16_t kOwnerTitle[] = u"Application";
constexpr char16_t kDocumentTitle[] = u" Printing Preferences";
constexpr char16_t kPrinterTitle[] = u" Properties";

// The core's items are found by their feature keyword on the tree pages.
void addDriverItemReader() {
  static const bool added = [] {
    sim::compstui::addItemReaders(
        [](const OPTITEM& item) -> std::string {
          const auto* data = reinterpret_cast<const USERDATA*>(item.UserData);
          if (!data || data->dwSize != sizeof(USERDATA) || !data->pKeyWordName) return {};
          return data->pKeyWordName;
        },
        nullptr);
    return true;
  }();
  (void)added;
}

// The application window a sheet is owned by, made for one run.
class OwnerWindow {
 public:
  OwnerWindow() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = kOwnerClass;
    RegisterClassExW(&wc);  // an earlier run's class stays registered
    m_hwnd = CreateWindowExW(0, kOwnerClass, kOwnerTitle, WS_OVERLAPPED | WS_CAPTION, 0, 0, 640, 480, nullptr,
                             nullptr, nullptr, nullptr);
  }
  ~OwnerWindow() {
    if (m_hwnd) DestroyWindow(m_hwnd);
  }
  HWND get() const { return m_hwnd; }

 private:
  HWND m_hwnd = nullptr;
};

class SheetSession {
 public:
  SheetSession(PrinterUI& ui, const SheetRequest& request)
      : m_ui(ui), m_request(request), m_snapshot(ui.core().settings()) {}
  ~SheetSession() {
    m_tree.reset();
    if (m_heap) HeapDestroy(m_heap);
  }

  bool prepare(std::string& error);
  LONG run(HWND owner, DWORD& sheetResult) {
    return CommonPropertySheetUIW(owner, function, reinterpret_cast<LPARAM>(this), &sheetResult);
  }
  bool commit(std::string& error);
  std::optional<std::vector<BYTE>> pending();
  void discard() { m_ui.core().settings() = m_snapshot; }
  std::vector<BYTE>& devmode() { return m_devmode; }
  const std::string& pluginFailure() const { return m_pluginFailure; }

 private:
  static LONG CALLBACK function(PPROPSHEETUI_INFO info, LPARAM lParam);
  bool document() const { return m_request.kind == SheetKind::Document; }
  LONG init(PPROPSHEETUI_INFO info);
  HRESULT callPlugin(WORD reason, LPARAM lParam);
  LONG header(PPROPSHEETUI_INFO_HEADER header);

  PrinterUI& m_ui;
  const SheetRequest& m_request;
  FeatureSettings m_snapshot;
  HANDLE m_heap = nullptr;
  std::vector<BYTE> m_devmode;
  OEMUIPSPARAM m_param{};
  PROPSHEETUI_INFO m_pluginInfo{};
  std::unique_ptr<CoreTreePage> m_tree;
  std::u16string m_name;
  std::u16string m_title;
  std::string m_pluginFailure;
};

bool SheetSession::prepare(std::string& error) {
  m_heap = HeapCreate(0, 0, 0);
  if (!m_heap) {
    error = "HeapCreate: error " + std::to_string(GetLastError());
    return false;
  }
  m_name = m_ui.name();
  m_param.cbSize = sizeof(m_param);
  m_param.poemuiobj = m_ui.core().session();
  m_param.hPrinter = m_ui.printer();
  m_param.pPrinterName = m_name.data();
  m_param.hModule = m_ui.plugin().module();
  m_param.hOEMHeap = m_heap;
  if (document()) {
    auto working = workingDevmode(m_ui, error);
    if (!working) return false;
    m_devmode = std::move(*working);
    const DevmodeParts parts = partsOf(m_devmode);
    m_param.pPublicDM = parts.pub;
    m_param.pOEMDM = parts.oem;
    m_param.dwFlags = DM_USER_DEFAULT;
  }
  m_title = m_name + (document() ? kDocumentTitle : kPrinterTitle);
  return true;
}

HRESULT SheetSession::callPlugin(WORD reason, LPARAM lParam) {
  m_pluginInfo.Reason = reason;
  IPrintOemUI2* plugin = m_ui.plugin().object();
  return document() ? plugin->DocumentPropertySheets(&m_pluginInfo, lParam)
                    : plugin->DevicePropertySheets(&m_pluginInfo, lParam);
}

LONG SheetSession::init(PPROPSHEETUI_INFO info) {
  IPrintOemUI2* plugin = m_ui.plugin().object();
  const DWORD mode = document() ? OEMCUIP_DOCPROP : OEMCUIP_PRNPROP;
  const bool hidden = plugin->HideStandardUI(mode) == S_OK;
  if (!hidden || (document() && m_request.documentTree)) {
    m_tree = std::make_unique<CoreTreePage>(m_ui.core(), plugin, mode, m_ui.printer(), m_name, m_heap,
                                            m_param.pPublicDM, m_param.pOEMDM);
    std::string error;
    if (m_tree->prepare(error)) {
      m_tree->add(info->hComPropSheet, info->pfnComPropSheet);
    } else {
      m_pluginFailure = error;
    }
  }
  m_pluginInfo = *info;
  m_pluginInfo.lParamInit = reinterpret_cast<LPARAM>(&m_param);
  m_pluginInfo.UserData = 0;
  m_pluginInfo.Result = 0;
  const HRESULT hr = callPlugin(PROPSHEETUI_REASON_INIT, reinterpret_cast<LPARAM>(&m_param));
  if (FAILED(hr)) m_pluginFailure = describeFailure(document() ? "DocumentPropertySheets" : "DevicePropertySheets", hr);
  return 1;
}

// Asked right before the frame shows: the user's actions wait for it then.
LONG SheetSession::header(PPROPSHEETUI_INFO_HEADER header) {
  if (!header) return 0;
  header->pTitle = m_title.data();
  if (m_request.script) {
    sim::onPropertySheet(m_request.script);
  } else {
    sim::onPropertySheet([](HWND frame) { sim::pressCancel(frame); });
  }
  return 1;
}

LONG CALLBACK SheetSession::function(PPROPSHEETUI_INFO info, LPARAM lParam) {
  auto* self = reinterpret_cast<SheetSession*>(info->lParamInit);
  switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT:
      return self->init(info);
    case PROPSHEETUI_REASON_GET_INFO_HEADER:
      return self->header(reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(lParam));
    case PROPSHEETUI_REASON_SET_RESULT:
      self->callPlugin(PROPSHEETUI_REASON_SET_RESULT, lParam);
      info->Result = self->m_pluginInfo.Result;
      return 1;
    case PROPSHEETUI_REASON_DESTROY:
      self->callPlugin(PROPSHEETUI_REASON_DESTROY, 0);
      return 1;
    default:
      return 0;
  }
}

// The printer's installable options as the working options hold them.
bool storeSticky(PrinterUI& ui, std::string& error) {
  auto records = readFeatureKeywords(ui.printer(), error);
  if (!records) return false;
  std::vector<FeatureOption> out = printerStickyOptions(ui.model(), *records);
  for (auto& [feature, option] : out) {
    if (auto value = ui.core().settings().value(feature)) option = *value;
  }
  return writeFeatureKeywords(ui.printer(), out, error);
}

bool SheetSession::commit(std::string& error) {
  if (m_tree) m_tree->takeSelections();
  if (!document()) return storeSticky(m_ui, error);
  DevmodeParts parts = partsOf(m_devmode);
  if (!parts.pub || !parts.core) {
    error = "the working DEVMODE has no core part";
    return false;
  }
  writeSettings(m_ui.core().settings(), *parts.pub, *parts.core);
  return storeDefaultDevmode(m_ui.printer(), m_devmode, error);
}

std::optional<std::vector<BYTE>> SheetSession::pending() {
  if (!document()) return std::nullopt;
  if (m_tree) m_tree->takeSelections();
  std::vector<BYTE> out = m_devmode;
  DevmodeParts parts = partsOf(out);
  if (!parts.pub || !parts.core) return std::nullopt;
  writeSettings(m_ui.core().settings(), *parts.pub, *parts.core);
  return out;
}

thread_local SheetSession* tRunning = nullptr;

}  // namespace

std::optional<std::vector<BYTE>> pendingDevmode() {
  return tRunning ? tRunning->pending() : std::nullopt;
}

std::optional<std::vector<BYTE>> workingDevmode(PrinterUI& ui, std::string& error) {
  DWORD needed = 0;
  GetPrinterW(ui.printer(), 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  if (needed && GetPrinterW(ui.printer(), 2, info.data(), needed, &needed)) {
    const DEVMODEW* stored = reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pDevMode;
    if (stored) return ui.mergeDevmode(stored, static_cast<size_t>(stored->dmSize) + stored->dmDriverExtra, error);
  }
  return ui.defaultDevmode(error);
}

std::optional<SheetOutcome> runPropertySheets(PrinterUI& ui, const SheetRequest& request, std::string& error) {
  addDriverItemReader();
  SheetSession session(ui, request);
  if (!session.prepare(error)) return std::nullopt;
  OwnerWindow made;
  HWND owner = request.owner ? request.owner : made.get();
  SheetOutcome outcome;
  SheetSession* outer = tRunning;
  tRunning = &session;
  outcome.result = session.run(owner, outcome.sheetResult);
  tRunning = outer;
  if (outcome.result < 0) {
    session.discard();
    error = "CommonPropertySheetUIW: error " + std::to_string(GetLastError());
    return std::nullopt;
  }
  if (outcome.result == CPSUI_OK) {
    if (!session.commit(error)) return std::nullopt;
    outcome.stored = true;
  } else {
    session.discard();
  }
  outcome.devmode = session.devmode();
  return outcome;
}

std::optional<SheetOutcome> runPropertySheets(std::u16string_view printer, const SheetRequest& request,
                                              std::string& error) {
  auto ui = PrinterUI::open(printer, error);
  if (!ui) return std::nullopt;
  return runPropertySheets(*ui, request, error);
}

}  // namespace host::coreui
