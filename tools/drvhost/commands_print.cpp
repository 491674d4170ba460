// drvhost print: a job as an application prints it, through GDI's print path,
// the core driver and its plug-ins to the port. With no printer named, the
// family's default printer is installed on first use.
#include <windows.h>
#include <winspool.h>

#include <sim/machine.h>
#include <sim/spooler.h>
#include <sim/text.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "commands.h"
#include "family.h"
#include "host/coreui/devmode.h"
#include "host/coreui/printerui.h"
#include "host/render/printdc.h"
#include "host/render/psdocument.h"
#include "host/render/psoutput.h"
#include "machine_state.h"
#include "print_show.h"
#include "printer_events.h"
#include "settings_keys.h"
#include "setup_helper.h"

namespace drvhost {
namespace {

// What the command line asks for. An absent printer means the default one, and pages counts only
// when no file is given, since a PostScript file brings its own pages.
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

// Tells a file argument from a printer name by its ending alone, in any letter case: "Report.PS"
// is a file, "Report" is a printer. The file itself is not looked at here.
bool isPostScriptFile(std::string_view arg) {
  auto lower = [](std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: std::tolower is undefined for the negative values that
    // non-ASCII bytes have where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  const std::string name = lower(arg);
  return name.ends_with(".ps") || name.ends_with(".eps");
}

// Accepts text only if the whole of it is a number from min to max. value may be overwritten even
// when the answer is false, so callers must then drop it.
bool readCount(const std::string& text, int min, int max, int& value) {
  try {
    size_t used = 0;
    value = std::stoi(text, &used);
    // For "12x" stoi reads 12 but used is 2 of 3 characters, so the text is refused. Empty or
    // overflowing text makes stoi throw, which also ends as false.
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
      // The minimum of 1 keeps 0 free to mean that the DEVMODE's own count stands; 9999 still fits
      // the short dmCopies.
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
      // An option that needs a value but stands last also ends here, because hasValue was false in
      // its own branch.
      message = "unknown option \"" + arg + "\"";
    } else if (isPostScriptFile(arg) && request.file.empty()) {
      // Only the first PostScript name becomes the file. In "a.ps b.ps" the second falls through
      // to the next branch and is taken as the printer.
      request.file = arg;
    } else if (!request.printer) {
      request.printer = sim::toUtf16(arg);
    } else {
      message = "unexpected argument \"" + arg + "\"";
    }
    // Checked after each argument, so the first error is the one reported and every nullopt comes
    // with a message.
    if (!message.empty()) return std::nullopt;
  }
  // An empty title, whether left out or given as --doc "", falls back to the file's name as typed,
  // or to a fixed title for sample pages.
  if (request.document.empty()) {
    request.document = request.file.empty() ? u"drvhost sample document" : sim::toUtf16(request.file);
  }
  request.names.document = request.document;
  return request;
}

// The family's printer under its default name, installed as `install` does.
bool installDefaultPrinter(std::string& error) {
  // Administrator rights last for the installation only. Each step runs only if the one before it
  // succeeded, and every branch falls through to the reset below, so the job that follows runs
  // without them. Saving the machine is left to the caller.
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
  // Use access is enough: the changes go into this job's DEVMODE and are not stored as the
  // printer's defaults.
  host::coreui::PrinterUIOptions access;
  access.access = PRINTER_ACCESS_USE;
  auto ui = host::coreui::PrinterUI::open(printer, error, access);
  if (!ui) return std::nullopt;
  auto devmode = printerDevmode(*ui, error);
  if (!devmode) return std::nullopt;
  DevmodeEditor editor(*devmode, ui->model(), ui->printer());
  if (!editor.apply(request.settings, error)) return std::nullopt;
  if (request.copies) {
    // The pointer is taken after apply has finished with the buffer. Writing the count last lets
    // --copies win over whatever the settings left in dmCopies, and DM_COPIES marks the field as
    // set.
    auto* pub = reinterpret_cast<DEVMODEW*>(devmode->data());
    pub->dmCopies = static_cast<short>(request.copies);
    pub->dmFields |= DM_COPIES;
  }
  return devmode;
}

// Closes owned files on every return path. stdout is never put into a File, so it is never closed
// here.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The job's bytes from the port's file onto the output, in pieces.
bool copyOutput(const std::filesystem::path& from, std::FILE* to) {
  File in(std::fopen(from.c_str(), "rb"));
  if (!in) return false;
  std::vector<char> buffer(host::render::PsDocumentReader::kPieceSize);
  for (;;) {
    const size_t got = std::fread(buffer.data(), 1, buffer.size(), in.get());
    // A short write, such as on a full disk, ends the copy as a failure.
    if (got && std::fwrite(buffer.data(), 1, got, to) != got) return false;
    // A piece shorter than the buffer means end of file or a read error, and ferror tells which.
    // The flush brings out write errors that buffering would otherwise hide from the result.
    if (got < buffer.size()) return !std::ferror(in.get()) && std::fflush(to) == 0;
  }
}

// Prints numbered sample pages and returns their count, or -1 at the first page that fails. A
// count of 0 is valid and gives a job without pages, which is why failure is not reported as 0.
int printSamples(host::render::PrintDC& dc, int pages, std::string& error) {
  for (int n = 1; n <= pages; ++n) {
    if (!dc.startPage() || !dc.drawPage(host::render::samplePage(n, pages)) || !dc.endPage()) {
      error = "page " + std::to_string(n) + " did not print";
      return -1;
    }
  }
  return pages;
}

// What reached the port, as -o and --show ask.
int deliver(const PrintRequest& request, const std::filesystem::path& port, DWORD jobId, const std::u16string& printer,
            int count) {
  // The port creates this file, and printJob removed any earlier one, so a failing size query
  // means that nothing arrived.
  std::error_code ec;
  const auto size = std::filesystem::file_size(port, ec);
  if (ec) return fail("the job did not reach the port");
  if (!request.show && request.output.empty()) {
    std::printf("job %u \"%s\" on \"%s\": %d pages, %llu bytes to the port\n", static_cast<unsigned>(jobId),
                sim::toUtf8(request.document).c_str(), sim::toUtf8(printer).c_str(), count,
                static_cast<unsigned long long>(size));
    return 0;
  }
  // "-" is standard output.
  const std::string target = request.output.empty() ? "-" : request.output;
  // For "-" the File stays empty and out borrows stdout, so only a file opened here is closed
  // later.
  File file(target == "-" ? nullptr : std::fopen(target.c_str(), "wb"));
  std::FILE* out = target == "-" ? stdout : file.get();
  if (!out) return fail("cannot write \"" + target + "\"");
  std::string error;
  if (request.show) {
    if (!showJob(port, out, error)) return fail(error);
  } else if (!copyOutput(port, out)) {
    return fail("cannot write \"" + target + "\"");
  }
  // Closing writes out the last buffered bytes, so its result decides success too. release() gives
  // up ownership first, otherwise the deleter would close the file a second time.
  if (file && std::fclose(file.release()) != 0) return fail("cannot write \"" + target + "\"");
  return 0;
}

}  // namespace

// Runs the job in order: arguments, input file, machine, printer, DEVMODE, port file, then the
// device context from startDoc to endDoc, and last the delivery. A step that fails ends the
// command with its message.
int printJob(const Invocation& call) {
  std::string message;
  auto request = parsePrint(call.args, message);
  if (!request) return fail(message);
  std::unique_ptr<host::render::PsDocumentReader> document;
  // Opened before the machine, so an unreadable file fails before a default printer could be
  // installed for it.
  if (!request->file.empty()) {
    std::string why;
    document = host::render::PsDocumentReader::open(request->file, why);
    if (!document) return fail("cannot read \"" + request->file + "\": " + why);
  }
  std::string error;
  if (!openMachine(call.stateDir, error)) return fail(error);
  if (auto missing = installDriverFiles()) return fail(*missing);
  const std::u16string printer = request->printer.value_or(kDefaultPrinter);
  if (!printerExists(printer)) {
    // Only the default printer is installed on demand; a printer named by the user must already
    // exist.
    if (request->printer) return fail("no printer \"" + sim::toUtf8(printer) + "\"");
    // Saved before printing: the job itself leaves nothing in the state folder.
    if (!installDefaultPrinter(error) || !saveMachine(call.stateDir, error)) return fail(error);
  }

  // Without changes CreateDC takes the printer's default itself, so the
  // printer and its plug-ins are opened once.
  std::optional<std::vector<BYTE>> devmode;
  if (!request->settings.empty() || request->copies) {
    devmode = jobDevmode(*request, printer, error);
    if (!devmode) return fail(error);
  }
  // The port writes into the machine's folder, so the job is never held in memory.
  const std::filesystem::path port = sim::Machine::current().root() / "drvhost-port.prn";
  std::error_code ec;
  // Clears what an earlier job may have left, so that deliver measures and copies this job alone.
  // A file that is not there is no error.
  std::filesystem::remove(port, ec);
  if (!sim::setPortFile(printer, port)) return fail("no printer \"" + sim::toUtf8(printer) + "\"");
  host::render::PrintDCOptions options;
  // The delivered bytes are dropped from the spool because deliver reads them from the port's
  // file.
  options.spool = [] { return host::render::makeMachineSpool(host::render::DeliveredBytes::Dropped); };
  auto dc = host::render::PrintDC::create(printer,
                                          devmode ? reinterpret_cast<const DEVMODEW*>(devmode->data()) : nullptr,
                                          devmode ? devmode->size() : 0, std::move(options), error);
  if (!dc) return fail(error);
  if (document) host::render::useDocumentProlog(*dc, *document);
  const DWORD jobId = dc->startDoc(request->names, error);
  if (!jobId) return fail(error);
  const int count =
      document ? host::render::printDocumentPages(*dc, *document, error) : printSamples(*dc, request->pages, error);
  // Zero pages is no failure. On a negative count the started job is aborted, and a failed read of
  // the input takes precedence over the printing error it led to.
  if (count < 0) {
    dc->abortDoc();
    return fail(document && document->readFailed() ? "cannot read \"" + request->file + "\"" : error);
  }
  // The job must be ended before deliver reads the port's file, or its last part could be absent.
  if (!dc->endDoc(error)) return fail(error);
  return deliver(*request, port, jobId, printer, count);
}

}  // namespace drvhost
