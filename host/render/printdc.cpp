/*
 * Runs a printer DC from creation to deletion, sending each step to the driver and announcing it
 * to the user-interface plug-in through documentEvent. Creation opens the printer's UI side, then
 * the driver, then a PDEV built from a merged DEVMODE; the later ones use the earlier, so teardown
 * goes the other way. A document needs startDoc first, and m_inDoc gates the page calls and the
 * ending. A process-wide map from HDC to PrintDC lets ExtEscape calls find their DC.
 */
#include "host/render/printdc.h"

#include <winspool.h>

#include <sim/gdi.h>

#include <map>
#include <mutex>

namespace host::render {
namespace {

// Guards both g_dcs and g_nextDc. It is held for the map access alone, so a pointer from fromHdc
// stays valid only as long as its owner keeps the DC.
std::mutex g_dcLock;
std::map<HDC, PrintDC*> g_dcs;
// Handles are counter values and not pointers, and a deleted DC's number is not handed out again,
// so a stale HDC finds no entry instead of another DC.
uintptr_t g_nextDc = 0x4D00;

// ExtEscape of the platform reaches the PrintDC whose hdc it is.
void routeEscapes() {
  // The dispatcher is process-wide, so it is installed once, by the first create. It answers
  // nullopt for an HDC that is not in the map.
  static std::once_flag once;
  std::call_once(once, [] {
    sim::setEscapeDispatcher([](HDC hdc, int code, int cbIn, const void* in, int cbOut,
                                void* out) -> std::optional<int> {
      PrintDC* dc = PrintDC::fromHdc(hdc);
      if (!dc) return std::nullopt;
      return dc->extEscape(code, cbIn, in, cbOut, out);
    });
  });
}

// Keeps the trailing separator so that a file name can be appended directly: "a/b/c.ppd" gives
// "a/b/". A path without a separator gives an empty string.
std::u16string folderOf(const std::u16string& path) {
  const size_t at = path.find_last_of(u"\\/");
  return at == std::u16string::npos ? std::u16string() : path.substr(0, at + 1);
}

// The printer's stored default DEVMODE (GetPrinterW level 2), empty when it has none.
std::vector<BYTE> storedDevmode(HANDLE printer) {
  DWORD needed = 0;
  // The first call has no buffer and only asks for the size; the second fills a buffer of that
  // size.
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  if (!needed || !GetPrinterW(printer, 2, buffer.data(), needed, &needed)) return {};
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  if (!info->pDevMode) return {};
  const auto* bytes = reinterpret_cast<const BYTE*>(info->pDevMode);
  // pDevMode points into the local buffer, so the bytes are copied out before it goes. The private
  // driver data follows the public part, hence dmSize plus dmDriverExtra.
  return std::vector<BYTE>(bytes, bytes + info->pDevMode->dmSize + info->pDevMode->dmDriverExtra);
}

}  // namespace

std::unique_ptr<PrintDC> PrintDC::create(std::u16string_view printer, const DEVMODEW* devmode, size_t devmodeSize,
                                         PrintDCOptions options, std::string& error) {
  routeEscapes();
  auto dc = std::make_unique<PrintDC>(Key{});
  dc->m_options = std::move(options);
  dc->m_ui = coreui::PrinterUI::open(printer, error, {.access = PRINTER_ACCESS_USE});
  if (!dc->m_ui) return nullptr;
  // Sent before the DC has a handle; documentEvent passes a null HDC for this event.
  dc->documentEvent(DOCUMENTEVENT_CREATEDCPRE, 0, nullptr);
  {
    std::lock_guard<std::mutex> lock(g_dcLock);
    dc->m_hdc = reinterpret_cast<HDC>(g_nextDc++);
    g_dcs[dc->m_hdc] = dc.get();
  }
  DriverOptions driverOptions{.pluginPath = {},
                              .streamStart = dc->m_options.streamStart,
                              .chunkSize = dc->m_options.chunkSize,
                              .trace = dc->m_options.trace};
  if (dc->m_options.renderPlugin) {
    driverOptions.generation = driverGeneration(dc->m_ui->printer());
    driverOptions.pluginPath = folderOf(dc->m_ui->dataFile()) +
                               (driverOptions.generation == Generation::Kernel ? kKernelRenderPluginFile
                                                                                : kRenderPluginFile);
  }
  // A shared_ptr with no control block: it never frees the model and does not keep it alive. m_ui
  // must therefore outlive the driver and its PDEVs.
  auto model = std::shared_ptr<const coreui::PpdModel>(std::shared_ptr<void>(), &dc->m_ui->model());  // the UI side owns it
  dc->m_driver = PsDriver::open(dc->m_ui->printer(), std::move(model), std::move(driverOptions), error);
  if (!dc->m_driver) return nullptr;
  auto built = dc->devmodeFor(devmode, devmodeSize, error);
  if (!built) return nullptr;
  // Runs after the merge, so the callback edits a complete DEVMODE, and before enablePdev takes
  // the bytes.
  if (dc->m_options.adjustDevmode && !dc->m_options.adjustDevmode(*built, dc->m_ui->model(), error)) return nullptr;
  dc->m_pdev = dc->m_driver->enablePdev(std::move(*built), printer, error);
  if (!dc->m_pdev) return nullptr;
  PDEVMODEW pub = dc->m_pdev->devobj()->pPublicDM;
  // The event's input is a pointer to the DEVMODE pointer, so the size given is that of the
  // pointer.
  dc->documentEvent(DOCUMENTEVENT_CREATEDCPOST, sizeof pub, &pub);
  return dc;
}

// Also runs for a DC that create gave up on. Without a PDEV no DELETEDC event is sent, and erasing
// a handle that was never registered does nothing. The driver is reset here, while m_ui still
// holds the printer and the model.
PrintDC::~PrintDC() {
  if (m_pdev) {
    if (m_inDoc) abortDoc();
    documentEvent(DOCUMENTEVENT_DELETEDC, 0, nullptr);
    m_driver->disablePdev(std::move(m_pdev));
  }
  m_driver.reset();
  std::lock_guard<std::mutex> lock(g_dcLock);
  g_dcs.erase(m_hdc);
}

PrintDC* PrintDC::fromHdc(HDC hdc) {
  std::lock_guard<std::mutex> lock(g_dcLock);
  auto it = g_dcs.find(hdc);
  return it == g_dcs.end() ? nullptr : it->second;
}

// Returns the plug-in's answer, or 0 when it leaves the result untouched; the HRESULT itself is
// not looked at.
int PrintDC::documentEvent(int event, ULONG cbIn, PVOID in, ULONG cbOut, PVOID out) {
  if (m_options.trace) m_options.trace("DocumentEvent " + std::to_string(event));
  INT result = 0;
  // E_NOTIMPL and failures alike leave printing to go on, as GDI does with DOCUMENTEVENT_UNSUPPORTED.
  m_ui->plugin()->DocumentEvent(m_ui->printer(), event == DOCUMENTEVENT_CREATEDCPRE ? nullptr : m_hdc, event, cbIn,
                                in, cbOut, out, &result);
  return result;
}

// The sources in order are the caller's DEVMODE, the printer's stored one and the UI side's
// default. The first two go through mergeDevmode; `stored` is declared at the top because devmode
// may point into it until that call returns.
std::optional<std::vector<BYTE>> PrintDC::devmodeFor(const DEVMODEW* devmode, size_t size, std::string& error) {
  std::vector<BYTE> stored;
  if (!devmode) {
    stored = storedDevmode(m_ui->printer());
    if (stored.empty()) return m_ui->defaultDevmode(error);
    devmode = reinterpret_cast<const DEVMODEW*>(stored.data());
    size = stored.size();
  }
  return m_ui->mergeDevmode(devmode, size, error);
}

DWORD PrintDC::startDoc(const JobNames& names, std::string& error) {
  if (m_inDoc) {
    error = "a document is open on the DC";
    return 0;
  }
  documentEvent(DOCUMENTEVENT_STARTDOCPRE, 0, nullptr);
  m_spool = m_options.spool();
  const DWORD jobId = m_spool->start(m_ui->printer(), names);
  if (!jobId) {
    error = "the spooler refused the job: error " + std::to_string(GetLastError());
    return 0;
  }
  auto& doc = m_pdev->document();
  // The driver is lent the spool before its startDoc, while m_spool keeps ownership.
  doc.spool = m_spool.get();
  doc.user = names.userName;
  doc.prolog = m_prolog;
  if (!m_driver->startDoc(*m_pdev, names.document, jobId)) {
    m_spool->abort();
    error = "the driver refused the document (DrvStartDoc)";
    return 0;
  }
  // Set only once both the spooler and the driver have accepted; the page calls refuse to run
  // before that.
  m_inDoc = true;
  LONG id = static_cast<LONG>(jobId);
  documentEvent(DOCUMENTEVENT_STARTDOCPOST, sizeof id, &id);
  return jobId;
}

bool PrintDC::startPage() {
  if (!m_inDoc) return false;
  documentEvent(DOCUMENTEVENT_STARTPAGE, 0, nullptr);
  return m_driver->startPage(*m_pdev);
}

bool PrintDC::drawPage(std::string_view postscript) { return m_inDoc && m_driver->drawPage(*m_pdev, postscript); }

bool PrintDC::passThrough(std::string_view postscript, PassThrough kind) {
  return m_inDoc && m_driver->passThrough(*m_pdev, postscript, kind);
}

bool PrintDC::endPage() {
  if (!m_inDoc) return false;
  documentEvent(DOCUMENTEVENT_ENDPAGE, 0, nullptr);
  return m_driver->sendPage(*m_pdev);
}

bool PrintDC::endDoc(std::string& error) {
  if (!m_inDoc) {
    error = "no document is open on the DC";
    return false;
  }
  documentEvent(DOCUMENTEVENT_ENDDOCPRE, 0, nullptr);
  const bool drawn = m_driver->endDoc(*m_pdev, 0);
  // Cleared before the outcome is checked, so a failed ending still closes the document and the
  // destructor does not abort it a second time. ENDDOCPOST is sent only after the spooler has
  // ended the job.
  m_inDoc = false;
  m_pdev->document().spool = nullptr;
  if (!drawn) {
    m_spool->abort();
    error = "the driver could not finish the document (DrvEndDoc)";
    return false;
  }
  if (!m_spool->end()) {
    error = "the spooler could not end the job: error " + std::to_string(GetLastError());
    return false;
  }
  documentEvent(DOCUMENTEVENT_ENDDOCPOST, 0, nullptr);
  return true;
}

bool PrintDC::abortDoc() {
  if (!m_inDoc) return false;
  documentEvent(DOCUMENTEVENT_ABORTDOC, 0, nullptr);
  // The driver closes its document first, while the spool is still attached; only then is the job
  // aborted.
  m_driver->endDoc(*m_pdev, ED_ABORTDOC);
  m_inDoc = false;
  m_pdev->document().spool = nullptr;
  return m_spool->abort();
}

// Enables a second PDEV and lets resetPdev see old and new together before the old one is
// disabled. On any failure m_pdev is left in place, so the DC keeps its previous DEVMODE.
bool PrintDC::resetDC(const DEVMODEW* devmode, size_t size, std::string& error) {
  if (m_pdev->document().inPage) {
    error = "ResetDC inside a page";
    return false;
  }
  PDEVMODEW pub = const_cast<PDEVMODEW>(devmode);
  documentEvent(DOCUMENTEVENT_RESETDCPRE, sizeof pub, &pub);
  auto built = devmodeFor(devmode, size, error);
  if (!built) return false;
  auto fresh = m_driver->enablePdev(std::move(*built), m_ui->name(), error);
  if (!fresh) return false;
  if (!m_driver->resetPdev(*m_pdev, *fresh)) {
    m_driver->disablePdev(std::move(fresh));
    error = "the rendering plug-in's ResetPDEV failed";
    return false;
  }
  m_driver->disablePdev(std::move(m_pdev));
  m_pdev = std::move(fresh);
  pub = m_pdev->devobj()->pPublicDM;
  documentEvent(DOCUMENTEVENT_RESETDCPOST, sizeof pub, &pub);
  return true;
}

int PrintDC::extEscape(int code, int cbIn, const void* in, int cbOut, void* out) {
  // Refused before the casts, since -1 as a ULONG would become 4294967295.
  if (cbIn < 0 || cbOut < 0) return -1;
  documentEvent(DOCUMENTEVENT_ESCAPE, static_cast<ULONG>(cbIn), const_cast<void*>(in), static_cast<ULONG>(cbOut),
                out);
  return static_cast<int>(m_driver->escape(*m_pdev, static_cast<ULONG>(code), static_cast<ULONG>(cbIn),
                                           const_cast<void*>(in), static_cast<ULONG>(cbOut), out));
}

}  // namespace host::render
