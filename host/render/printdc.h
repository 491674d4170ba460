// GDI's print path over the PostScript core driver, as a host API: a printer
// DC (CreateDC), its document (StartDoc, StartPage, EndPage, EndDoc,
// AbortDoc), ResetDC, ExtEscape and DeleteDC, each routed to the driver and
// the plug-in's hooks in Windows' order, with the user-interface plug-in's
// DocumentEvent around them as GDI calls it. The user-interface plug-in's
// answers are recorded; printing goes on whatever it answers.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/coreui/printerui.h"
#include "host/render/psdriver.h"
#include "host/render/spool.h"

namespace host::render {

struct PrintDCOptions {
  StreamStart streamStart = StreamStart::AtFirstPage;
  bool renderPlugin = true;  // false: the core driver alone
  size_t chunkSize = 0;
  std::function<std::unique_ptr<JobSpool>()> spool = [] { return makeMachineSpool(); };
  // Changes to the DEVMODE CreateDC validated, before the driver's PDEV takes it; false refuses the DC.
  std::function<bool(std::vector<BYTE>& devmode, const coreui::PpdModel& model, std::string& error)> adjustDevmode{};
  // Every call into either plug-in, document events as "DocumentEvent 13".
  std::function<void(const std::string&)> trace{};
};

class PrintDC {
 public:
  // CreateDC: devmode NULL takes the printer's default. nullptr with the reason.
  static std::unique_ptr<PrintDC> create(std::u16string_view printer, const DEVMODEW* devmode, size_t devmodeSize,
                                         PrintDCOptions options, std::string& error);
  // DeleteDC.
  ~PrintDC();
  PrintDC(const PrintDC&) = delete;
  PrintDC& operator=(const PrintDC&) = delete;

  HDC hdc() const { return m_hdc; }
  static PrintDC* fromHdc(HDC hdc);
  const std::vector<BYTE>& devmode() const { return m_pdev->devmode(); }
  PsDriver& driver() { return *m_driver; }
  Pdev& pdev() { return *m_pdev; }
  const JobSpool* spool() const { return m_spool.get(); }

  // The application's own definitions, written in the document's setup when the stream begins.
  void setDocumentProlog(PostScriptSource prolog) { m_prolog = std::move(prolog); }
  // The job id, or 0 with the reason.
  DWORD startDoc(const JobNames& names, std::string& error);
  bool startPage();
  bool drawPage(std::string_view postscript);
  // The application's own PostScript for the current page, in pieces; a page
  // that shows itself ends without the driver's showpage.
  bool passThrough(std::string_view postscript, PassThrough kind = PassThrough::ShowsItself);
  bool endPage();
  bool endDoc(std::string& error);
  bool abortDoc();
  // A new DEVMODE between pages.
  bool resetDC(const DEVMODEW* devmode, size_t size, std::string& error);
  // As GDI's ExtEscape: the driver's answer.
  int extEscape(int code, int cbIn, const void* in, int cbOut, void* out);

 private:
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit PrintDC(Key) {}

 private:
  int documentEvent(int event, ULONG cbIn, PVOID in, ULONG cbOut = 0, PVOID out = nullptr);
  std::optional<std::vector<BYTE>> devmodeFor(const DEVMODEW* devmode, size_t size, std::string& error);

  PrintDCOptions m_options;
  HDC m_hdc = nullptr;
  std::unique_ptr<coreui::PrinterUI> m_ui;
  std::unique_ptr<PsDriver> m_driver;
  std::unique_ptr<Pdev> m_pdev;
  std::unique_ptr<JobSpool> m_spool;
  PostScriptSource m_prolog;
  bool m_inDoc = false;
};

}  // namespace host::render
