#include "host/render/psdriver.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "host/coreui/devmode.h"
#include "host/coreui/featurekeyword.h"
#include "host/coreui/plugin.h"
#include "host/engine/engine.h"

namespace host::render {
namespace {

// Engine functions travel as PFN; a detour through void(*)() keeps the casts warning-free.
template <class To, class From>
To functionCast(From function) {
  return reinterpret_cast<To>(reinterpret_cast<void (*)()>(function));
}

std::string line(std::string_view text) { return std::string(text) + std::string(kEol); }

std::string comment(std::string_view name, std::string_view value) {
  return std::string(name) + " " + std::string(value) + std::string(kEol);
}

// The %CtrlDAfter option that asks for the end-of-job byte.
constexpr std::string_view kCtrlDOn = "True";
static_assert(coreui::kCtrlDAfterOptions[0] == kCtrlDOn);

// Engine device handles, distinct over the process as the engine's are.
HDEV nextDevice() {
  static std::atomic<uintptr_t> next{0x4E00};
  return reinterpret_cast<HDEV>(next++);
}

}  // namespace

std::unique_ptr<PsDriver> PsDriver::open(HANDLE printer, std::shared_ptr<const coreui::PpdModel> model,
                                         DriverOptions options, std::string& error) {
  auto driver = std::make_unique<PsDriver>(Key{});
  driver->m_printer = printer;
  driver->m_model = std::move(model);
  driver->m_options = std::move(options);
  driver->m_coreFunctions[0] = {INDEX_DrvEscape, functionCast<PFN>(&PsDriver::coreEscape)};
  driver->m_coreFunctions[1] = {INDEX_DrvSendPage, functionCast<PFN>(&PsDriver::coreSendPage)};
  driver->m_coreFunctions[2] = {INDEX_DrvEndDoc, functionCast<PFN>(&PsDriver::coreEndDoc)};
  driver->m_coreFunctions[3] = {INDEX_DrvStartDoc, functionCast<PFN>(&PsDriver::coreStartDoc)};
  driver->m_coreTable = {PRINTER_OEMINTF_VERSION, 4, driver->m_coreFunctions};
  if (!driver->m_options.pluginPath.empty()) {
    driver->m_plugin =
        RenderPlugin::load(driver->m_options.pluginPath, &driver->m_helper, error, driver->m_options.generation);
    if (!driver->m_plugin) return nullptr;
  }
  return driver;
}

PsDriver::~PsDriver() {
  m_plugin.reset();
  for (HDEV device : m_devices) engine::unbindDevice(device);
}

void PsDriver::trace(const std::string& what) const {
  if (m_options.trace) m_options.trace(what);
}

std::vector<BYTE> PsDriver::validateDevmode(std::vector<BYTE> devmode) {
  if (!m_plugin) return devmode;
  coreui::DevmodeParts parts = coreui::partsOf(devmode);
  OEMDMPARAM param{};
  param.cbSize = sizeof param;
  param.hPrinter = m_printer;
  trace("DevMode OEMDM_SIZE");
  if (FAILED(m_plugin->ps()->DevMode(OEMDM_SIZE, &param)) || !parts.oem || param.cbBufSize != parts.oemSize) {
    return devmode;  // a plug-in that does not size its part leaves the DEVMODE as it came
  }
  std::vector<BYTE> in(parts.oem, parts.oem + parts.oemSize);
  param.pPublicDMIn = parts.pub;
  param.pPublicDMOut = parts.pub;
  param.pOEMDMIn = in.data();
  param.pOEMDMOut = parts.oem;
  param.cbBufSize = parts.oemSize;
  trace("DevMode OEMDM_MERGE");
  if (FAILED(m_plugin->ps()->DevMode(OEMDM_MERGE, &param))) std::memcpy(parts.oem, in.data(), in.size());
  return devmode;
}

std::unique_ptr<Pdev> PsDriver::enablePdev(std::vector<BYTE> devmode, std::u16string_view printerName,
                                           std::string& error) {
  auto pdev = std::make_unique<Pdev>(*this, validateDevmode(std::move(devmode)), m_model);
  pdev->devobj()->hPrinter = m_printer;
  if (!m_plugin) return pdev;
  if (m_plugin->generation() == Generation::Kernel) {
    // The engine's printer handle is the job's: EngWritePrinter is the spooler's WritePrinter on it.
    const HDEV device = nextDevice();
    engine::bindDevice(device, m_printer);
    m_devices.push_back(device);
    pdev->devobj()->hEngine = device;
  }
  IPrintOemPS* ps = m_plugin->ps();
  if (IPrintOemPS2* ps2 = m_plugin->ps2()) {
    // Before EnablePDEV: the plug-in takes the values over into the PDEV it builds.
    PDEV_ADJUST_PAPER_MARGIN margin{pdev->imageableArea()};
    BOOL done = FALSE;
    trace("GetPDEVAdjustment");
    ps2->GetPDEVAdjustment(pdev->devobj(), PDEV_ADJUST_PAPER_MARGIN_TYPE, &margin, sizeof margin, &done);
  }
  std::u16string name(printerName);
  PDEVOEM pdevOEM = nullptr;
  trace("EnablePDEV");
  HRESULT hr = ps->EnablePDEV(pdev->devobj(), name.data(), 0, nullptr, 0, nullptr, 0, nullptr, &m_coreTable, &pdevOEM);
  if (SUCCEEDED(hr)) {
    pdev->devobj()->pdevOEM = pdevOEM;
    pdev->pluginEnabled = true;
  } else if (hr != E_NOTIMPL) {
    // A plug-in that has no PDEV of its own yet is no reason to refuse the DC.
    error = coreui::describeFailure("the rendering plug-in's EnablePDEV", hr);
    return nullptr;
  }
  if (IPrintOemPS2* ps2 = m_plugin->ps2()) {
    trace("WritePrinter probe");
    pdev->pluginTakesOutput = ps2->WritePrinter(pdev->devobj(), nullptr, 0, nullptr) == S_OK;
  }
  return pdev;
}

bool PsDriver::resetPdev(Pdev& from, Pdev& to) {
  to.document() = from.document();
  if (!m_plugin || !from.pluginEnabled || !to.pluginEnabled) return true;
  trace("ResetPDEV");
  return SUCCEEDED(m_plugin->ps()->ResetPDEV(from.devobj(), to.devobj()));
}

void PsDriver::disablePdev(std::unique_ptr<Pdev> pdev) {
  if (!pdev || !m_plugin) return;
  if (pdev->pluginEnabled) {
    trace("DisablePDEV");
    m_plugin->ps()->DisablePDEV(pdev->devobj());
  }
  const auto device = reinterpret_cast<HDEV>(pdev->devobj()->hEngine);
  if (device && std::erase(m_devices, device)) engine::unbindDevice(device);
}

Pdev* PsDriver::pdevOf(SURFOBJ* pso) {
  return pso ? Pdev::from(reinterpret_cast<const DEVOBJ*>(pso->dhpdev)) : nullptr;
}

BOOL APIENTRY PsDriver::coreStartDoc(SURFOBJ* pso, LPWSTR, DWORD) {
  Pdev* pdev = pdevOf(pso);
  return pdev ? pdev->driver().ownStartDoc(*pdev) : FALSE;
}

BOOL APIENTRY PsDriver::coreEndDoc(SURFOBJ* pso, FLONG fl) {
  Pdev* pdev = pdevOf(pso);
  return pdev ? pdev->driver().ownEndDoc(*pdev, fl) : FALSE;
}

BOOL APIENTRY PsDriver::coreSendPage(SURFOBJ* pso) {
  Pdev* pdev = pdevOf(pso);
  return pdev ? pdev->driver().ownSendPage(*pdev) : FALSE;
}

ULONG APIENTRY PsDriver::coreEscape(SURFOBJ* pso, ULONG, ULONG, PVOID, ULONG, PVOID) {
  // The core supports no escape of its own; QUERYESCSUPPORT answers 0 for every code.
  return pdevOf(pso) ? 0 : 0xFFFFFFFF;
}

BOOL PsDriver::startDoc(Pdev& pdev, std::u16string_view docName, DWORD jobId) {
  pdev.document().name = docName;
  pdev.document().jobId = jobId;
  std::u16string name(docName);
  if (PFN hook = m_plugin ? m_plugin->hook(INDEX_DrvStartDoc) : nullptr) {
    trace("DrvStartDoc hook");
    return functionCast<PFN_DrvStartDoc>(hook)(pdev.surface(), name.data(), jobId);
  }
  return coreStartDoc(pdev.surface(), name.data(), jobId);
}

BOOL PsDriver::startPage(Pdev& pdev) {
  if (!pdev.document().streamStarted) beginStream(pdev);
  beginPage(pdev);
  return !pdev.document().failed;
}

BOOL PsDriver::sendPage(Pdev& pdev) {
  if (PFN hook = m_plugin ? m_plugin->hook(INDEX_DrvSendPage) : nullptr) {
    trace("DrvSendPage hook");
    return functionCast<PFN_DrvSendPage>(hook)(pdev.surface());
  }
  return coreSendPage(pdev.surface());
}

BOOL PsDriver::endDoc(Pdev& pdev, FLONG flags) {
  if (PFN hook = m_plugin ? m_plugin->hook(INDEX_DrvEndDoc) : nullptr) {
    trace("DrvEndDoc hook");
    return functionCast<PFN_DrvEndDoc>(hook)(pdev.surface(), flags);
  }
  return coreEndDoc(pdev.surface(), flags);
}

ULONG PsDriver::escape(Pdev& pdev, ULONG code, ULONG cbIn, PVOID in, ULONG cbOut, PVOID out) {
  if (PFN hook = m_plugin ? m_plugin->hook(INDEX_DrvEscape) : nullptr) {
    trace("DrvEscape hook");
    return functionCast<PFN_DrvEscape>(hook)(pdev.surface(), code, cbIn, in, cbOut, out);
  }
  return coreEscape(pdev.surface(), code, cbIn, in, cbOut, out);
}

bool PsDriver::drawPage(Pdev& pdev, std::string_view postscript) {
  if (!pdev.document().inPage) return false;
  return text(pdev, postscript);
}

bool PsDriver::passThrough(Pdev& pdev, std::string_view postscript, PassThrough kind) {
  auto& doc = pdev.document();
  if (!doc.inPage || (doc.passThrough && *doc.passThrough != kind)) return false;
  if (!doc.passThrough) {
    doc.passThrough = kind;
    doc.passThroughAtLineStart = true;
    if (!text(pdev, applicationPageBegin(kind == PassThrough::Placed))) return false;
  }
  if (postscript.empty()) return true;
  doc.passThroughAtLineStart = postscript.back() == '\n';
  return text(pdev, postscript);
}

bool PsDriver::write(Pdev& pdev, const void* data, DWORD size) {
  auto& doc = pdev.document();
  const auto* bytes = static_cast<const BYTE*>(data);
  const size_t chunk = m_options.chunkSize ? m_options.chunkSize : size;
  for (DWORD done = 0; done < size;) {
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(chunk, size - done));
    DWORD written = 0;
    bool ok = false;
    if (pdev.pluginTakesOutput) {
      ok = m_plugin->ps2()->WritePrinter(pdev.devobj(), const_cast<BYTE*>(bytes + done), piece, &written) == S_OK;
      written = ok ? piece : written;
    } else {
      ok = doc.spool && doc.spool->write(bytes + done, piece, &written) && written == piece;
    }
    if (!ok) {
      doc.failed = true;
      return false;
    }
    done += piece;
  }
  return true;
}

bool PsDriver::text(Pdev& pdev, std::string_view text) {
  return text.empty() || write(pdev, text.data(), static_cast<DWORD>(text.size()));
}

void PsDriver::command(Pdev& pdev, DWORD index) {
  trace("Command " + std::to_string(index));
  if (!m_plugin) return;
  DWORD result = 0;
  // Failures are the plug-in's own; the core's text follows either way.
  m_plugin->ps()->Command(pdev.devobj(), index, nullptr, 0, &result);
}

// An EPS or archive file is a document, not a device job: no end-of-job byte.
bool PsDriver::endsWithCtrlD(const Pdev& pdev) const {
  if (pdev.ctrlDAfter() != kCtrlDOn) return false;
  auto format = renderOption(pdev, kOutputFormat);
  return !format || (*format != "EPS" && *format != "Archive");
}

bool PsDriver::portability(const Pdev& pdev) const {
  auto format = renderOption(pdev, kOutputFormat);
  return format && *format == "Portability";
}

std::string PsDriver::setupFeatures(const Pdev& pdev) const {
  std::string out;
  for (const auto& feature : m_model->features()) {
    if (feature.driverFeature || feature.group == coreui::kInstallableGroup) continue;
    auto value = pdev.settings().value(feature.keyword);
    const auto* option = value ? feature.option(*value) : nullptr;
    if (!option || option->invocation.empty()) continue;
    out += featureCode(feature.keyword, option->keyword, option->invocation);
  }
  return out;
}

void PsDriver::beginStream(Pdev& pdev) {
  auto& doc = pdev.document();
  doc.streamStarted = true;
  const PageGeometry page = pdev.geometry();
  command(pdev, PSINJECT_BEGINSTREAM);
  command(pdev, PSINJECT_PSADOBE);
  text(pdev, line("%!PS-Adobe-3.0"));
  text(pdev, comment("%%Title:", dscText(doc.name)) + comment("%%Creator:", "drvhost PostScript core driver"));
  if (!doc.user.empty()) text(pdev, comment("%%For:", dscText(doc.user)));
  command(pdev, PSINJECT_PAGES);
  text(pdev, line("%%Pages: (atend)"));
  command(pdev, PSINJECT_PAGEORDER);
  text(pdev, line("%%PageOrder: Ascend"));
  command(pdev, PSINJECT_ORIENTATION);
  text(pdev, comment("%%Orientation:", page.landscape ? "Landscape" : "Portrait"));
  command(pdev, PSINJECT_BOUNDINGBOX);
  text(pdev, comment("%%BoundingBox:", "0 0 " + std::to_string(page.widthPt) + " " + std::to_string(page.heightPt)));
  command(pdev, PSINJECT_DOCUMENTPROCESSCOLORS);
  text(pdev, comment("%%DocumentProcessColors:", m_model->colorDevice() ? "Cyan Magenta Yellow Black" : "Black"));
  command(pdev, PSINJECT_DOCNEEDEDRES);
  text(pdev, line("%%DocumentNeededResources: (atend)"));
  // The plug-in lists its resources at the trailer's call of the same point.
  text(pdev, line("%%DocumentSuppliedResources: (atend)"));
  text(pdev, comment("%%LanguageLevel:", std::to_string(m_model->languageLevel())));
  command(pdev, PSINJECT_COMMENTS);
  text(pdev, line("%%EndComments"));
  text(pdev, line("%%BeginDefaults"));
  command(pdev, PSINJECT_BEGINDEFAULTS);
  text(pdev, comment("%%PageBoundingBox:", "0 0 " + std::to_string(page.widthPt) + " " + std::to_string(page.heightPt)));
  command(pdev, PSINJECT_ENDDEFAULTS);
  text(pdev, line("%%EndDefaults"));
  text(pdev, line("%%BeginProlog"));
  command(pdev, PSINJECT_BEGINPROLOG);
  text(pdev, prologResource());
  command(pdev, PSINJECT_ENDPROLOG);
  text(pdev, line("%%EndProlog"));
  text(pdev, line("%%BeginSetup"));
  command(pdev, PSINJECT_BEGINSETUP);
  text(pdev, setupFeatures(pdev) + numCopiesCode(pdev.copies()) + mysetupDefinition(page));
  if (doc.prolog) {
    bool atLineStart = true;
    doc.prolog([&](std::string_view piece) {
      if (!piece.empty()) atLineStart = piece.back() == '\n';
      return text(pdev, piece);
    });
    if (!atLineStart) text(pdev, kEol);
  }
  command(pdev, PSINJECT_ENDSETUP);
  text(pdev, line("%%EndSetup"));
}

void PsDriver::beginPage(Pdev& pdev) {
  auto& doc = pdev.document();
  doc.inPage = true;
  doc.passThrough.reset();
  const std::string number = std::to_string(++doc.pages);
  command(pdev, PSINJECT_PAGENUMBER);
  text(pdev, comment("%%Page:", number + " " + number));
  command(pdev, PSINJECT_ENDPAGECOMMENTS);
  text(pdev, line("%%BeginPageSetup"));
  command(pdev, PSINJECT_BEGINPAGESETUP);
  command(pdev, PSINJECT_VMSAVE);
  text(pdev, pageSetup(portability(pdev)));
  command(pdev, PSINJECT_ENDPAGESETUP);
  text(pdev, line("%%EndPageSetup"));
}

BOOL PsDriver::ownStartDoc(Pdev& pdev) {
  auto& doc = pdev.document();
  doc.streamStarted = false;
  doc.inPage = false;
  doc.pages = 0;
  doc.failed = false;
  if (m_options.streamStart == StreamStart::AtStartDoc) beginStream(pdev);
  return !doc.failed;
}

BOOL PsDriver::ownSendPage(Pdev& pdev) {
  auto& doc = pdev.document();
  if (!doc.inPage) return FALSE;
  // A page that shows itself has been shown by its own showpage: the driver's would add a blank sheet.
  const bool shown = doc.passThrough == PassThrough::ShowsItself;
  if (doc.passThrough) text(pdev, applicationPageEnd(doc.passThroughAtLineStart));
  command(pdev, PSINJECT_VMRESTORE);
  text(pdev, pageEnd(portability(pdev)));
  command(pdev, PSINJECT_SHOWPAGE);
  text(pdev, (shown ? std::string() : line("showpage")) + line("%%PageTrailer"));
  command(pdev, PSINJECT_PAGETRAILER);
  doc.inPage = false;
  doc.passThrough.reset();
  return !doc.failed;
}

BOOL PsDriver::ownEndDoc(Pdev& pdev, FLONG flags) {
  auto& doc = pdev.document();
  if (flags & ED_ABORTDOC) {
    if (doc.streamStarted) command(pdev, PSINJECT_ENDSTREAM);
    return TRUE;
  }
  if (!doc.streamStarted) beginStream(pdev);
  if (doc.inPage) ownSendPage(pdev);
  text(pdev, line("%%Trailer"));
  command(pdev, PSINJECT_TRAILER);
  command(pdev, PSINJECT_PAGESATEND);
  text(pdev, comment("%%Pages:", std::to_string(doc.pages)));
  text(pdev, comment("%%DocumentSuppliedResources:", "procset " + std::string(kCoreProcSet)));
  command(pdev, PSINJECT_DOCSUPPLIEDRES);
  command(pdev, PSINJECT_DOCUMENTPROCESSCOLORSATEND);
  command(pdev, PSINJECT_EOF);
  text(pdev, line("%%EOF"));
  // The byte is the stream's last, so the plug-in's end-of-stream text follows it.
  if (endsWithCtrlD(pdev)) text(pdev, kEndOfJob);
  command(pdev, PSINJECT_ENDSTREAM);
  return !doc.failed;
}

}  // namespace host::render
