// drvhost print: a job as an application prints it, through GDI's print path,
// the core driver and its plug-ins to the port. With no printer named, the
// family's default printer is installed on first use.
#include <windows.h>
#include <winspool.h>

#include <sim/spooler.h>
#include <sim/text.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "commands.h"
#include "family.h"
#include "host/coreui/devmode.h"
#include "host/coreui/printerui.h"
#include "host/render/printdc.h"
#include "host/render/psoutput.h"
#include "machine_state.h"
#include "print_show.h"
#include "printer_events.h"
#include "settings_keys.h"
#include "setup_helper.h"

namespace drvhost {
namespace {

struct PrintRequest {
  std::optional<std::u16string> printer;
  std::string file;
  int pages = 1;
  std::u16string document;
  host::render::JobNames names;
  int copies = 0;  // 0: the DEVMODE's
  std::vector<Setting> settings;
  std::string output;
  bool show = false;
};

bool isPostScriptFile(std::string_view arg) {
  auto lower = [](std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  const std::string name = lower(arg);
  return name.ends_with(".ps") || name.ends_with(".eps");
}

bool readCount(const std::string& text, int min, int max, int& value) {
  try {
    size_t used = 0;
    value = std::stoi(text, &used);
    return used == text.size() && value >= min && value <= max;
  } catch (...) {
    return false;
  }
}

// nullopt: bad usage; the message says why.
std::optional<PrintRequest> parsePrint(const std::vector<std::string>& args, std::string& message) {
  PrintRequest request;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--show") {
      request.show = true;
    } else if (arg == "--pages" && hasValue) {
      if (!readCount(args[++i], 0, 10000, request.pages)) message = "--pages takes a count from 0 to 10000";
    } else if (arg == "--copies" && hasValue) {
      if (!readCount(args[++i], 1, 9999, request.copies)) message = "--copies takes a count from 1 to 9999";
    } else if (arg == "--doc" && hasValue) {
      request.document = sim::toUtf16(args[++i]);
    } else if (arg == "--user" && hasValue) {
      request.names.userName = sim::toUtf16(args[++i]);
    } else if (arg == "--host" && hasValue) {
      request.names.machineName = sim::toUtf16(args[++i]);
    } else if (arg == "-o" && hasValue) {
      request.output = args[++i];
    } else if (arg == "--set" && hasValue) {
      const std::string& pair = args[++i];
      if (auto setting = parseSetting(pair)) {
        request.settings.push_back(std::move(*setting));
      } else {
        message = "bad setting \"" + pair + "\": KEY=VALUE expected";
      }
    } else if (arg.starts_with("-")) {
      message = "unknown option \"" + arg + "\"";
    } else if (isPostScriptFile(arg) && request.file.empty()) {
      request.file = arg;
    } else if (!request.printer) {
      request.printer = sim::toUtf16(arg);
    } else {
      message = "unexpected argument \"" + arg + "\"";
    }
    if (!message.empty()) return std::nullopt;
  }
  if (request.document.empty()) {
    request.document = request.file.empty() ? u"drvhost sample document" : sim::toUtf16(request.file);
  }
  request.names.document = request.document;
  return request;
}

// The family's printer under its default name, installed as `install` does.
bool installDefaultPrinter(std::string& error) {
  sim::setAdministrator(true);
  bool done = false;
  if (!sim::addDriver(familyDriver())) {
    error = "the driver does not install";
  } else if (!sim::addPrinter({.name = kDefaultPrinter, .driverName = kFamilyDriver, .portName = kDefaultPort})) {
    error = "the default printer cannot be added";
  } else if (initializePrinter(kDefaultPrinter, error)) {
    SetupHelper helper;
    if (!helper.loaded()) {
      error = helper.error();
    } else if (!helper.createPrinterId(kDefaultPrinter)) {
      error = "the setup helper made no printer ID for the default printer";
    } else {
      done = true;
    }
  }
  sim::setAdministrator(false);
  return done;
}

// The printer's defaults with the --set and --copies changes, as an
// application hands them to CreateDC.
std::optional<std::vector<BYTE>> jobDevmode(const PrintRequest& request, const std::u16string& printer,
                                            std::string& error) {
  host::coreui::PrinterUIOptions access;
  access.access = PRINTER_ACCESS_USE;
  auto ui = host::coreui::PrinterUI::open(printer, error, access);
  if (!ui) return std::nullopt;
  auto devmode = printerDevmode(*ui, error);
  if (!devmode) return std::nullopt;
  DevmodeEditor editor(*devmode, ui->model(), ui->printer());
  if (!editor.apply(request.settings, error)) return std::nullopt;
  if (request.copies) {
    auto* pub = reinterpret_cast<DEVMODEW*>(devmode->data());
    pub->dmCopies = static_cast<short>(request.copies);
    pub->dmFields |= DM_COPIES;
  }
  return devmode;
}

bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return static_cast<bool>(in) || in.eof();
}

bool writeOutput(const std::string& path, std::string_view bytes) {
  if (path == "-") return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int printJob(const Invocation& call) {
  std::string message;
  auto request = parsePrint(call.args, message);
  if (!request) return fail(message);
  std::string document;
  if (!request->file.empty() && !readFile(request->file, document)) {
    return fail("cannot read \"" + request->file + "\"");
  }
  std::string error;
  if (!openMachine(call.stateDir, error)) return fail(error);
  if (auto missing = installDriverFiles()) return fail(*missing);
  const std::u16string printer = request->printer.value_or(kDefaultPrinter);
  if (!printerExists(printer)) {
    if (request->printer) return fail("no printer \"" + sim::toUtf8(printer) + "\"");
    // Saved before printing: the job itself leaves nothing in the state folder.
    if (!installDefaultPrinter(error) || !saveMachine(call.stateDir, error)) return fail(error);
  }

  auto devmode = jobDevmode(*request, printer, error);
  if (!devmode) return fail(error);
  auto dc = host::render::PrintDC::create(printer, reinterpret_cast<const DEVMODEW*>(devmode->data()),
                                          devmode->size(), {}, error);
  if (!dc) return fail(error);
  host::render::DocumentPages pages;
  if (!request->file.empty()) {
    pages = host::render::splitDocument(document);
    dc->setDocumentProlog(pages.prolog);
  }
  const DWORD jobId = dc->startDoc(request->names, error);
  if (!jobId) return fail(error);
  const int count = request->file.empty() ? request->pages : static_cast<int>(pages.pages.size());
  for (int n = 1; n <= count; ++n) {
    const std::string marks = request->file.empty() ? host::render::samplePage(n, count)
                                                    : host::render::documentPage(pages.pages[n - 1]);
    if (!dc->startPage() || !dc->drawPage(marks) || !dc->endPage()) {
      dc->abortDoc();
      return fail("page " + std::to_string(n) + " did not print");
    }
  }
  if (!dc->endDoc(error)) return fail(error);
  auto delivered = dc->spool()->delivered();
  if (!delivered) return fail("the job did not reach the port");
  const std::string_view bytes(reinterpret_cast<const char*>(delivered->data()), delivered->size());
  if (request->show) {
    const std::string shown = showJob(bytes);
    if (!writeOutput(request->output.empty() ? "-" : request->output, shown)) return fail("cannot write the output");
  } else if (!request->output.empty()) {
    if (!writeOutput(request->output, bytes)) return fail("cannot write \"" + request->output + "\"");
  } else {
    std::printf("job %u \"%s\" on \"%s\": %d pages, %zu bytes to the port\n", static_cast<unsigned>(jobId),
                sim::toUtf8(request->document).c_str(), sim::toUtf8(printer).c_str(), count, bytes.size());
  }
  return 0;
}

}  // namespace drvhost
