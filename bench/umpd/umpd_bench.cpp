// DrvSplWritePrinter passing a 256 MiB stream without property lines to the
// job's spool file, in 64 KiB writes, against memcpy of the same bytes and
// against the plain spooler without the processor.
#include <windows.h>
#include <winspool.h>

#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/spooler.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr char16_t kPrinter[] = u"Bench";
constexpr char16_t kProcessor[] = u"kalpdrvm.dll";
constexpr size_t kStreamBytes = 256u << 20;
constexpr size_t kWriteBytes = 64u << 10;

std::vector<char> chunk() { return std::vector<char>(kWriteBytes, 'x'); }

void preparePrinter(bool routed) {
  sim::Machine::reset({});
  sim::setAdministrator(true);
  sim::addDriver({.name = u"Bench PS", .dataFile = u"BENCH.PPD"});
  sim::addPrinter({.name = kPrinter, .driverName = u"Bench PS"});
  sim::installModule("kalpdrvm.dll");
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  OpenPrinterW(const_cast<LPWSTR>(kPrinter), &printer, &defaults);
  SetPrinterDataW(printer, const_cast<LPWSTR>(u"SPLUserModePrinterDriver"), REG_SZ,
                  reinterpret_cast<BYTE*>(const_cast<char16_t*>(kProcessor)), sizeof(kProcessor));
  ClosePrinter(printer);
  sim::setUserModeProcessing(kPrinter, routed);
}

void spoolStream(benchmark::State& state, bool routed) {
  preparePrinter(routed);
  std::vector<char> data = chunk();
  for (auto _ : state) {
    HANDLE printer = nullptr;
    OpenPrinterW(const_cast<LPWSTR>(kPrinter), &printer, nullptr);
    DOC_INFO_1W info{const_cast<LPWSTR>(u"bench"), nullptr, nullptr};
    StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&info));
    for (size_t done = 0; done < kStreamBytes; done += kWriteBytes) {
      DWORD written = 0;
      WritePrinter(printer, data.data(), kWriteBytes, &written);
    }
    AbortPrinter(printer);
    ClosePrinter(printer);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStreamBytes));
}

void BM_ProcessorPassThrough(benchmark::State& state) { spoolStream(state, true); }
void BM_SpoolerWithoutProcessor(benchmark::State& state) { spoolStream(state, false); }

void BM_Memcpy(benchmark::State& state) {
  std::vector<char> data = chunk();
  std::vector<char> target(kStreamBytes);
  for (auto _ : state) {
    for (size_t done = 0; done < kStreamBytes; done += kWriteBytes) std::memcpy(&target[done], data.data(), kWriteBytes);
    benchmark::DoNotOptimize(target.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStreamBytes));
}

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessorPassThrough)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpoolerWithoutProcessor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
