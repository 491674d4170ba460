// Arbitrary byte streams through the processor: the first byte of each
// record gives the length of one write. Nothing may crash, and every byte
// outside a line that begins with the property prefix reaches the port.
#include <windows.h>
#include <winspool.h>

#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/spooler.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr char16_t kPrinter[] = u"Fuzz";
constexpr char16_t kProcessor[] = u"kalpdrvm.dll";
constexpr char kPrefix[] = "%QVPS PROPERTY ";

void preparePrinter() {
  sim::Machine::reset({});
  sim::setAdministrator(true);
  sim::addDriver({.name = u"Fuzz PS", .dataFile = u"FUZZ.PPD"});
  sim::addPrinter({.name = kPrinter, .driverName = u"Fuzz PS"});
  if (!sim::installModule("kalpdrvm.dll")) std::abort();
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  OpenPrinterW(const_cast<LPWSTR>(kPrinter), &printer, &defaults);
  SetPrinterDataW(printer, const_cast<LPWSTR>(u"SPLUserModePrinterDriver"), REG_SZ,
                  reinterpret_cast<BYTE*>(const_cast<char16_t*>(kProcessor)), sizeof(kProcessor));
  ClosePrinter(printer);
}

// The bytes that may be taken away: from each prefix through its LF.
size_t mayVanish(const std::string& stream) {
  size_t total = 0;
  for (size_t at = stream.find(kPrefix); at != std::string::npos; at = stream.find(kPrefix, at + 1)) {
    size_t lf = stream.find('\n', at);
    total += (lf == std::string::npos ? stream.size() : lf + 1) - at;
  }
  return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  preparePrinter();
  HANDLE printer = nullptr;
  OpenPrinterW(const_cast<LPWSTR>(kPrinter), &printer, nullptr);
  DOC_INFO_1W info{const_cast<LPWSTR>(u"fuzz"), nullptr, nullptr};
  if (!StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&info))) std::abort();
  std::string stream;
  bool aborted = false;
  for (size_t at = 0; at < size && !aborted;) {
    size_t cb = std::min<size_t>(data[at] + 1, size - at - 1);
    ++at;
    DWORD written = 0;
    aborted = !WritePrinter(printer, const_cast<uint8_t*>(data + at), static_cast<DWORD>(cb), &written);
    stream.append(reinterpret_cast<const char*>(data + at), cb);
    at += cb;
  }
  EndDocPrinter(printer);
  ClosePrinter(printer);
  std::vector<BYTE> port = sim::portBytes(kPrinter);
  if (!aborted && port.size() + mayVanish(stream) < stream.size()) std::abort();
  if (!aborted && stream.find("%QVPS") == std::string::npos && std::string(port.begin(), port.end()) != stream) {
    std::abort();
  }
  return 0;
}

#ifndef KALP_LIBFUZZER
int main(int argc, char** argv) {
  std::vector<std::string> inputs = {
      std::string("\x05%!PS\n\x20%QVPS PROPERTY owner=a name=b type=BINARY size=1 data=00\r\n", 40),
      std::string("\x03%QVP\x30S PROPERTY owner=__Serialize__ name=__BeginStream__ type=BINARY size=4 data=0300000", 55),
      std::string("\x01\n%\xff") + std::string(300, 'q'),
  };
  for (int i = 1; i < argc; ++i) {
    std::ifstream file(argv[i], std::ios::binary);
    inputs.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  for (const std::string& input : inputs) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  }
  std::puts("replayed");
  return 0;
}
#endif
