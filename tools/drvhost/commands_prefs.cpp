// drvhost prefs PRINTER [--printer] [--script FILE|-] [--image DIR]: the
// printer's printing preferences (or printer properties) opened on its
// default DEVMODE and driven as a user would; what was stored is saved.
#include <compstui.h>
#include <printoem.h>
#include <sim/compstui.h>
#include <sim/spooler.h>
#include <sim/text.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "commands.h"
#include "family.h"
#include "host/coreui/propertysheethost.h"
#include "machine_state.h"
#include "prefs_bound_items.h"
#include "prefs_changes.h"
#include "prefs_pictures.h"
#include "prefs_runner.h"
#include "prefs_script.h"

namespace drvhost {
namespace {

struct PrefsRequest {
  std::string printer;
  bool printerSheet = false;
  bool scripted = false;
  std::string scriptFile;  // "-": standard input
  std::filesystem::path imageDir;
};

std::optional<PrefsRequest> parseRequest(const std::vector<std::string>& args) {
  PrefsRequest out;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--printer") {
      out.printerSheet = true;
    } else if (arg == "--script" && i + 1 < args.size() && !out.scripted) {
      out.scripted = true;
      out.scriptFile = args[++i];
    } else if (arg == "--image" && i + 1 < args.size() && out.imageDir.empty() && !args[i + 1].empty()) {
      out.imageDir = args[++i];
    } else if (arg.starts_with("-") || !out.printer.empty()) {
      return std::nullopt;
    } else {
      out.printer = arg;
    }
  }
  if (out.printer.empty() || (out.scripted && out.scriptFile.empty())) {
    return std::nullopt;
  }
  return out;
}

std::optional<std::string> readScript(const std::string& file, std::string& error) {
  std::ostringstream text;
  if (file == "-") {
    text << std::cin.rdbuf();
    return text.str();
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the script \"" + file + "\"";
    return std::nullopt;
  }
  text << in.rdbuf();
  return text.str();
}

bool imageFolder(const std::filesystem::path& dir, std::string& error) {
  if (dir.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (std::filesystem::is_directory(dir, ec)) return true;
  error = "cannot make the picture folder \"" + dir.string() + "\"";
  return false;
}

// Tree lines name items by their keyword and may name options by theirs: a
// feature's options stand in the model's order.
void readTreeKeywords(const host::coreui::PpdModel& model) {
  static const bool added = [] {
    sim::compstui::addItemReaders(
        [](const OPTITEM& item) -> std::string {
          const auto* data = reinterpret_cast<const USERDATA*>(item.UserData);
          if (!data || data->dwSize == sizeof(USERDATA)) return {};  // the core's: the host reads them
          const char* keyword = itemKeyword(item);
          return keyword ? keyword : "";
        },
        [](const OPTITEM& item, std::string_view option) -> int { return optionIndex(item, option); });
    return true;
  }();
  (void)added;
  readOptionKeywordsFrom(&model);
}

// A refused line: one line on stderr, the sheet cancelled, nothing saved.
int refused(const std::string& why) {
  std::fprintf(stderr, "drvhost: %s\n", why.c_str());
  return 2;
}

}  // namespace

int printingPreferences(const Invocation& call) {
  auto request = parseRequest(call.args);
  if (!request) return badUsage();
  std::string error;
  std::vector<ScriptAction> actions;
  if (request->scripted) {
    auto text = readScript(request->scriptFile, error);
    if (!text) return fail(error);
    auto read = ScriptReader().read(*text, error);
    if (!read) return refused(error);
    actions = std::move(*read);
  }
  if (!imageFolder(request->imageDir, error)) return fail(error);
  if (!openMachine(call.stateDir, error)) return fail(error);
  if (auto missing = installDriverFiles()) return fail(*missing);
  const std::u16string printer = sim::toUtf16(request->printer);
  if (!printerExists(printer)) return fail(noPrinter(request->printer));
  // The sheets store the printer's defaults and printer data: an administrator's task.
  sim::setAdministrator(true);
  auto ui = host::coreui::PrinterUI::open(printer, error);
  if (!ui) return fail(error);
  readTreeKeywords(ui->model());
  auto baseline = PrefsChanges::take(*ui, nullptr, error);
  if (!baseline) return fail(error);
  PrefsPictures pictures(request->imageDir);
  PrefsRunner runner(actions, *ui, *baseline, pictures, stdout);
  host::coreui::SheetRequest sheet;
  sheet.kind = request->printerSheet ? host::coreui::SheetKind::Printer : host::coreui::SheetKind::Document;
  bool shown = false;
  sheet.script = [&](HWND frame) {
    shown = true;
    request->scripted ? runner.run(frame) : runner.list(frame);
  };
  auto outcome = host::coreui::runPropertySheets(*ui, sheet, error);
  // A document sheet to which the plug-in added no page shows nothing: the
  // core's own document tree is then what there is to drive.
  if (outcome && !shown && sheet.kind == host::coreui::SheetKind::Document) {
    sheet.documentTree = true;
    outcome = host::coreui::runPropertySheets(*ui, sheet, error);
  }
  runner.flush();
  if (!runner.refusal().empty()) return refused(runner.refusal());
  if (!outcome) return fail(error);
  if (!outcome->stored) return 0;
  auto stored = PrefsChanges::take(*ui, nullptr, error);
  if (!stored) return fail(error);
  baseline->print(*stored, stdout);
  ui.reset();
  if (!saveMachine(call.stateDir, error)) return fail(error);
  return 0;
}

}  // namespace drvhost
