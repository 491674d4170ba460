// The core driver's PDEV: the DEVOBJ the plug-in is handed (SURFOBJ.dhpdev of
// every hooked call), the DEVMODE it points into, the settings read from it
// with the printer's own sticky settings over them, and the state of the
// document being printed on it.
#pragma once

#include <prcomoemps.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/coreui/settings.h"
#include "host/render/psoutput.h"
#include "host/render/spool.h"

namespace host::render {

class PsDriver;
class Pdev;

// The application's own PostScript, handed to `write` in pieces; false when a piece was not written.
using PostScriptWriter = std::function<bool(std::string_view piece)>;
using PostScriptSource = std::function<bool(const PostScriptWriter& write)>;

// An application's page PostScript passed through: it shows its page with its
// own showpage, or it is placed (an EPS file's page: its showpage does
// nothing and the driver's shows the page).
enum class PassThrough { ShowsItself, Placed };

// DEVOBJ first, so that the core finds its PDEV from the plug-in's pointer.
struct PdevBlock {
  DEVOBJ devobj;
  Pdev* owner;
};
static_assert(offsetof(PdevBlock, devobj) == 0, "the DEVOBJ opens the block");

class Pdev {
 public:
  Pdev(PsDriver& driver, std::vector<BYTE> devmode, std::shared_ptr<const coreui::PpdModel> model);
  Pdev(const Pdev&) = delete;
  Pdev& operator=(const Pdev&) = delete;

  // nullptr for a DEVOBJ that is no PDEV's.
  static Pdev* from(const DEVOBJ* devobj);

  PsDriver& driver() const { return m_driver; }
  DEVOBJ* devobj() { return &m_block.devobj; }
  SURFOBJ* surface() { return &m_surface; }
  const std::vector<BYTE>& devmode() const { return m_devmode; }
  const DEVMODEW* publicDevmode() const { return m_block.devobj.pPublicDM; }
  // The DEVMODE's options; the installable ones are the printer's.
  const coreui::FeatureSettings& settings() const { return m_settings; }
  // The printer's "%CtrlDAfter" option.
  const std::string& ctrlDAfter() const { return m_ctrlDAfter; }
  PageGeometry geometry() const;
  // The job's copy count (dmCopies), at least 1.
  int copies() const;
  // The imageable area in micrometres.
  RECTL imageableArea() const;

  // Document state, kept by the core's engine functions.
  struct Document {
    JobSpool* spool = nullptr;
    DWORD jobId = 0;
    std::u16string name;
    std::u16string user;
    PostScriptSource prolog{};  // the application's own definitions, in the setup
    bool streamStarted = false;
    bool inPage = false;
    int pages = 0;
    // The current page's application PostScript, and whether its last byte ended a line.
    std::optional<PassThrough> passThrough{};
    bool passThroughAtLineStart = true;
    bool failed = false;  // a write failed
  };
  Document& document() { return m_document; }
  bool pluginTakesOutput = false;  // the plug-in answered the output probe
  bool pluginEnabled = false;      // its EnablePDEV succeeded

 private:
  PsDriver& m_driver;
  PdevBlock m_block{};
  SURFOBJ m_surface{};
  std::vector<BYTE> m_devmode;
  void takePrinterSticky();

  coreui::FeatureSettings m_settings;
  std::string m_ctrlDAfter;
  Document m_document;
};

}  // namespace host::render
