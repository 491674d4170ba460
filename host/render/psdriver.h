// The PostScript core driver's rendering side for one printer: its rendering
// plug-in, the engine functions it offers (DrvStartDoc, DrvStartPage,
// DrvSendPage, DrvEndDoc, DrvEscape) with the plug-in's hooks in front of
// four of them, the PDEVs, and the document's PostScript with a Command to the
// plug-in at every injection point. For the older generation the same calls go
// to the kernel-mode build, each PDEV an engine device bound to the printer.
#pragma once

#include <prcomoemps.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/coreui/ppdmodel.h"
#include "host/render/corehelper.h"
#include "host/render/pdev.h"
#include "host/render/renderplugin.h"

namespace host::render {

// When the stream begins: inside DrvStartDoc, before the application's first
// escape can arrive, or at the first page.
enum class StreamStart { AtStartDoc, AtFirstPage };

struct DriverOptions {
  std::u16string pluginPath{};  // Windows path of the plug-in; empty: none
  // Kernel: the plug-in is the kernel-mode build, its output goes through the engine.
  Generation generation = Generation::User;
  StreamStart streamStart = StreamStart::AtFirstPage;
  // Largest piece of the core's own output per write; 0: each text in one write.
  size_t chunkSize = 0;
  // Each call into the plug-in, as "Command 12", "EnablePDEV" ...
  std::function<void(const std::string&)> trace{};
};

class PsDriver {
 public:
  // nullptr with the reason when the plug-in cannot be loaded.
  static std::unique_ptr<PsDriver> open(HANDLE printer, std::shared_ptr<const coreui::PpdModel> model,
                                        DriverOptions options, std::string& error);
  ~PsDriver();
  PsDriver(const PsDriver&) = delete;
  PsDriver& operator=(const PsDriver&) = delete;

  HANDLE printer() const { return m_printer; }
  RenderPlugin* plugin() const { return m_plugin.get(); }
  CoreHelper& helper() { return m_helper; }
  const DriverOptions& options() const { return m_options; }

  // The DEVMODE as the core validates it: the plug-in's part merged through DevMode.
  std::vector<BYTE> validateDevmode(std::vector<BYTE> devmode);
  // GetPDEVAdjustment, EnablePDEV and the output probe; nullptr when the plug-in refuses.
  std::unique_ptr<Pdev> enablePdev(std::vector<BYTE> devmode, std::u16string_view printerName, std::string& error);
  // EnablePDEV(new) done by the caller; ResetPDEV(old, new) carries the document over.
  bool resetPdev(Pdev& from, Pdev& to);
  void disablePdev(std::unique_ptr<Pdev> pdev);

  // The engine calls as GDI makes them, through the plug-in's hook where it has one.
  BOOL startDoc(Pdev& pdev, std::u16string_view docName, DWORD jobId);
  BOOL startPage(Pdev& pdev);
  BOOL sendPage(Pdev& pdev);
  BOOL endDoc(Pdev& pdev, FLONG flags);
  ULONG escape(Pdev& pdev, ULONG code, ULONG cbIn, PVOID in, ULONG cbOut, PVOID out);
  // Page marks in the current page.
  bool drawPage(Pdev& pdev, std::string_view postscript);
  // The application's own PostScript of the current page, in pieces of one kind.
  bool passThrough(Pdev& pdev, std::string_view postscript, PassThrough kind);

  // The core's output at the current point: through the plug-in's WritePrinter when it takes it.
  bool write(Pdev& pdev, const void* data, DWORD size);

 private:
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit PsDriver(Key) {}

 private:
  static BOOL APIENTRY coreStartDoc(SURFOBJ* pso, LPWSTR docName, DWORD jobId);
  static BOOL APIENTRY coreEndDoc(SURFOBJ* pso, FLONG fl);
  static BOOL APIENTRY coreSendPage(SURFOBJ* pso);
  static ULONG APIENTRY coreEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);
  static Pdev* pdevOf(SURFOBJ* pso);

  BOOL ownStartDoc(Pdev& pdev);
  BOOL ownSendPage(Pdev& pdev);
  BOOL ownEndDoc(Pdev& pdev, FLONG flags);

  void command(Pdev& pdev, DWORD index);
  bool text(Pdev& pdev, std::string_view text);
  void beginStream(Pdev& pdev);
  void beginPage(Pdev& pdev);
  bool portability(const Pdev& pdev) const;
  bool endsWithCtrlD(const Pdev& pdev) const;
  std::string setupFeatures(const Pdev& pdev) const;
  void trace(const std::string& what) const;

  HANDLE m_printer = nullptr;
  std::shared_ptr<const coreui::PpdModel> m_model;
  DriverOptions m_options;
  CoreHelper m_helper;
  std::unique_ptr<RenderPlugin> m_plugin;  // released before the helper it holds
  // Engine devices of the kernel-mode build's PDEVs, unbound when the PDEV goes.
  std::vector<HDEV> m_devices;
  DRVFN m_coreFunctions[4]{};
  DRVENABLEDATA m_coreTable{};
};

}  // namespace host::render
