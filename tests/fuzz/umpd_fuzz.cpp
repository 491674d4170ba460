// Arbitrary byte streams through the processor: the first byte of each
// record gives the length of one write. Nothing may crash, and the port must
// get the stream with at most some of its property lines taken out: bytes of
// the processor's own may stand only where a line that can begin the stream
// was taken (the job header) and behind the stream (the trailer).
#include <windows.h>
#include <winspool.h>

#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/spooler.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr char16_t kPrinter[] = u"Fuzz";
constexpr char16_t kProcessor[] = u"kalpdrvm.dll";
constexpr char kPrefix[] = "%QVPS PROPERTY ";
constexpr size_t kPrefixBytes = sizeof(kPrefix) - 1;
constexpr char kBeginStream[] = "__BeginStream__";

// One machine for the whole run, with the processor held loaded as a
// spooler's process keeps it: libFuzzer cannot follow a module unloaded
// under it, and each job's FreeLibrary would unload it.
void prepareMachine() {
  static const bool ready = [] {
    sim::Machine::reset({});
    sim::setAdministrator(true);
    sim::addDriver({.name = u"Fuzz PS", .dataFile = u"FUZZ.PPD"});
    sim::addPrinter({.name = kPrinter, .driverName = u"Fuzz PS"});
    if (!sim::installModule("kalpdrvm.dll")) std::abort();
    // The older generation's model library: without it no job's functions start.
    if (!sim::installModule("w32x86/kalpdrvj.fpl")) std::abort();
    std::u16string path = sim::Machine::current().driverDir() + kProcessor;
    if (!LoadLibraryW(path.c_str())) std::abort();
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    OpenPrinterW(const_cast<LPWSTR>(kPrinter), &printer, &defaults);
    SetPrinterDataW(printer, const_cast<LPWSTR>(u"SPLUserModePrinterDriver"), REG_SZ,
                    reinterpret_cast<BYTE*>(const_cast<char16_t*>(kProcessor)), sizeof(kProcessor));
    // A job-control dialect, so that a begun stream gets a header and a trailer.
    DWORD dialect = 2;
    SetPrinterDataW(printer, const_cast<LPWSTR>(u"OEMSupportJCL"), REG_DWORD, reinterpret_cast<BYTE*>(&dialect),
                    sizeof(dialect));
    ClosePrinter(printer);
    // The port straight onto a file of its own, found once for the whole run.
    if (!sim::setPortFile(kPrinter, sim::portFile(kPrinter))) std::abort();
    return true;
  }();
  (void)ready;
}

// A line the processor may take: the prefix at the start of the stream, of a
// write or after an LF, through the next LF. Positions inside a taken line
// start no other. A line whose LF is in a later write is held, and taken only
// while it fits the processor's reassembly bound; past the bound it passes as
// data, and the next line can start after its LF or at the start of the write
// after the one that overflowed.
constexpr size_t kReassemblyBytes = 0x10000;

struct Line {
  size_t begin;
  size_t end;
  bool mayBeginStream;
};

// Where each write begins, and where the last one ends.
struct Writes {
  std::vector<size_t> bounds;

  bool startsAt(size_t at) const { return std::binary_search(bounds.begin(), bounds.end(), at); }
  size_t endOfWriteAt(size_t at) const { return *std::upper_bound(bounds.begin(), bounds.end(), at); }
};

Writes writeLayout(const std::vector<size_t>& sizes) {
  Writes writes;
  size_t at = 0;
  writes.bounds.push_back(at);
  for (size_t cb : sizes) writes.bounds.push_back(at += cb);
  return writes;
}

// Where the search for lines goes on after a held line that overflowed.
size_t afterOverflow(size_t begin, size_t lf, const Writes& writes) {
  size_t end = writes.endOfWriteAt(begin);
  while (end - begin <= kReassemblyBytes) end = writes.endOfWriteAt(end);
  return lf < end ? lf + 1 : end;
}

std::vector<Line> takeableLines(const std::string& stream, const Writes& writes) {
  std::vector<Line> lines;
  for (size_t at = 0; at + kPrefixBytes <= stream.size();) {
    bool lineStart = at == 0 || stream[at - 1] == '\n' || writes.startsAt(at);
    if (!lineStart || stream.compare(at, kPrefixBytes, kPrefix) != 0) {
      ++at;
      continue;
    }
    size_t lf = stream.find('\n', at);
    // Without its LF the line is held and passed on at the end.
    if (lf == std::string::npos) break;
    if (lf >= writes.endOfWriteAt(at) && lf + 1 - at > kReassemblyBytes) {
      at = afterOverflow(at, lf, writes);
      continue;
    }
    std::string_view text(stream.data() + at, lf + 1 - at);
    lines.push_back({at, lf + 1, text.find(kBeginStream) != std::string_view::npos});
    at = lf + 1;
  }
  return lines;
}

bool sameAt(const std::string& port, size_t at, const std::string& stream, size_t from, size_t cb) {
  return at <= port.size() && cb <= port.size() - at && std::memcmp(port.data() + at, stream.data() + from, cb) == 0;
}

// Whether the port is the stream with some takeable lines taken; where a line
// that can begin the stream is taken, the rest of the stream may follow
// bytes of the processor's own, and nothing is taken after it.
bool portFollowsStream(const std::string& stream, const std::vector<Line>& lines, const std::string& port) {
  // (where the stream goes on, where the port is)
  std::set<std::pair<size_t, size_t>> states{{0, 0}};
  for (const Line& line : lines) {
    std::set<std::pair<size_t, size_t>> next;
    for (auto [from, at] : states) {
      size_t cb = line.begin - from;
      if (!sameAt(port, at, stream, from, cb)) continue;
      at += cb;
      next.insert({line.begin, at});
      next.insert({line.end, at});
      if (line.mayBeginStream &&
          port.find(std::string_view(stream).substr(line.end), at) != std::string::npos) {
        return true;
      }
    }
    states = std::move(next);
  }
  for (auto [from, at] : states) {
    if (sameAt(port, at, stream, from, stream.size() - from)) return true;
  }
  return false;
}

}  // namespace

// Before libFuzzer counts the modules, so the processor's coverage is seen.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  prepareMachine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepareMachine();
  // The port file collects every job; each input looks at its own job only.
  static const std::filesystem::path portFile = sim::portFile(kPrinter);
  std::ofstream(portFile, std::ios::binary | std::ios::trunc);
  // One handle for every job, as an application printing one document after another keeps it.
  static const HANDLE printer = [] {
    HANDLE handle = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(kPrinter), &handle, nullptr)) std::abort();
    return handle;
  }();
  DOC_INFO_1W info{const_cast<LPWSTR>(u"fuzz"), nullptr, nullptr};
  if (!StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&info))) std::abort();
  std::string stream;
  std::vector<size_t> sizes;
  bool aborted = false;
  for (size_t at = 0; at < size && !aborted;) {
    size_t cb = std::min<size_t>(data[at] + 1, size - at - 1);
    ++at;
    DWORD written = 0;
    aborted = !WritePrinter(printer, const_cast<uint8_t*>(data + at), static_cast<DWORD>(cb), &written);
    if (!aborted && written != cb) std::abort();
    stream.append(reinterpret_cast<const char*>(data + at), cb);
    sizes.push_back(cb);
    at += cb;
  }
  EndDocPrinter(printer);
  // A cancelled job reaches no port.
  if (aborted) return 0;
  std::ifstream in(portFile, std::ios::binary);
  std::string port((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!portFollowsStream(stream, takeableLines(stream, writeLayout(sizes)), port)) std::abort();
  return 0;
}
