// The printing preferences of the family's printer (TVLP4150.PPD) on a fresh
// simulated machine, through the core driver's user-interface side and the
// common property-sheet UI, as drvhost prefs opens them:
// BM_OpenPreferences is the printer opened for its sheet and the sheet made
// until its start page is shown (its Cancel is left out of the time);
// BM_TreeAction is one user action on the plug-in's Advanced
// tree: an option of "#TTOption" picked, with the plug-in's callback (the
// feature model's change, its rules and refresh) and the posted messages.
#include <benchmark/benchmark.h>
#include <compstui.h>
#include <printoem.h>
#include <sim/commctrl.h>
#include <sim/compstui.h>
#include <sim/ui.h>

#include <chrono>
#include <string>

#include "host/coreui/propertysheethost.h"
#include "print_setup.h"

namespace {

using Clock = std::chrono::steady_clock;
using host::coreui::SheetKind;
using host::coreui::SheetRequest;

// The plug-in's tree items carry their keyword behind their record's size.
struct PluginItemData {
  DWORD dwSize;
  LPSTR pszKeyword;
};

bool ready(benchmark::State& state) {
  std::string error;
  static const bool installed = [&] {
    sim::compstui::addItemReaders(
        [](const OPTITEM& item) -> std::string {
          const auto* data = reinterpret_cast<const PluginItemData*>(item.UserData);
          if (!data || data->dwSize == sizeof(USERDATA) || !data->pszKeyword) return {};
          return data->pszKeyword;
        },
        nullptr);
    return printbench::installPrinter(error);
  }();
  if (!installed) state.SkipWithError(error.c_str());
  return installed;
}

// The printing preferences as the plug-in builds them: its Advanced page is
// the start page while the document pages are not there.
SheetRequest documentSheet(std::function<void(HWND)> script) {
  return SheetRequest{.kind = SheetKind::Document, .script = std::move(script)};
}

HWND startPage(HWND frame) {
  sim::SheetInfo info;
  if (!sim::sheetInfo(frame, info) || info.current < 0) return nullptr;
  return info.pages[static_cast<size_t>(info.current)].window;
}

// The Advanced tree page, the one whose template id the sheet lists as 0, made active.
HWND advancedPage(HWND frame) {
  sim::SheetInfo info;
  if (!sim::sheetInfo(frame, info)) return nullptr;
  for (size_t i = 0; i < info.pages.size(); ++i) {
    if (info.pages[i].templateId == 0 && sim::selectPage(frame, static_cast<int>(i))) return startPage(frame);
  }
  return nullptr;
}

void BM_OpenPreferences(benchmark::State& state) {
  if (!ready(state)) return;
  for (auto _ : state) {
    const Clock::time_point begin = Clock::now();
    Clock::time_point shown = begin;
    std::string error;
    auto ui = host::coreui::PrinterUI::open(printbench::kPrinter, error);
    if (!ui) {
      state.SkipWithError(error.c_str());
      break;
    }
    auto outcome = host::coreui::runPropertySheets(*ui, documentSheet([&](HWND frame) {
                                                     shown = Clock::now();
                                                     if (!startPage(frame)) state.SkipWithError("no start page");
                                                     sim::pressCancel(frame);
                                                   }),
                                                   error);
    if (!outcome) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(shown - begin).count());
  }
}
BENCHMARK(BM_OpenPreferences)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TreeAction(benchmark::State& state) {
  if (!ready(state)) return;
  std::string error;
  auto outcome = host::coreui::runPropertySheets(
      printbench::kPrinter, documentSheet([&](HWND frame) {
        HWND page = advancedPage(frame);
        static const char* const kOptions[] = {"#0", "#1"};
        size_t n = 0;
        for (auto _ : state) {
          if (!sim::compstui::selectOption(page, "#TTOption", kOptions[n++ % 2]).done) {
            state.SkipWithError("the option was refused");
            break;
          }
          sim::pump();
        }
        sim::pressCancel(frame);
      }),
      error);
  if (!outcome) state.SkipWithError(error.c_str());
}
BENCHMARK(BM_TreeAction)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
