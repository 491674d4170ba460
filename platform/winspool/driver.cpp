// The printer's driver as GetPrinterDriver answers it: files as full paths in
// the machine's driver directory.
#include "internal/ansi.h"
#include "winspool/packing.h"
#include "winspool/spooler_store.h"

#include "internal/text.h"

namespace platform::spool {
namespace {

std::vector<std::u16string> dependentPaths(const DriverRecord& d) {
  std::vector<std::u16string> paths;
  for (const auto& file : d.dependentFiles) paths.push_back(driverFilePath(file));
  return paths;
}

template <class F, class Info>
void fillInfo1(BufferPacker& p, const DriverRecord& d, Info& out) {
  out.pName = F::text(p, d.name);
}

template <class F, class Info>
void fillInfo2(BufferPacker& p, const DriverRecord& d, Info& out) {
  out.cVersion = kDriverVersion;
  out.pName = F::text(p, d.name);
  out.pEnvironment = F::text(p, kEnvironment);
  out.pDriverPath = F::text(p, driverFilePath(d.driverPath));
  out.pDataFile = F::text(p, driverFilePath(d.dataFile));
  out.pConfigFile = F::text(p, driverFilePath(d.configFile));
}

template <class F, class Info>
void fillInfo3(BufferPacker& p, const DriverRecord& d, Info& out) {
  fillInfo2<F>(p, d, out);
  out.pHelpFile = F::text(p, driverFilePath(d.helpFile));
  out.pDependentFiles = F::multiText(p, dependentPaths(d));
  out.pMonitorName = F::textOrNull(p, d.monitorName);
  out.pDefaultDataType = F::text(p, d.defaultDatatype);
}

template <class F, class Info1, class Info2, class Info3>
BOOL packDriver(const DriverRecord& driver, DWORD level, LPBYTE buffer, DWORD cbBuf, LPDWORD pcbNeeded) {
  std::vector<DriverRecord> one{driver};
  switch (level) {
    case 1:
      return packList<Info1>(one, buffer, cbBuf, pcbNeeded, fillInfo1<F, Info1>);
    case 2:
      return packList<Info2>(one, buffer, cbBuf, pcbNeeded, fillInfo2<F, Info2>);
    case 3:
      return packList<Info3>(one, buffer, cbBuf, pcbNeeded, fillInfo3<F, Info3>);
    default:
      SetLastError(ERROR_INVALID_LEVEL);
      return FALSE;
  }
}

using PackDriver = BOOL (*)(const DriverRecord&, DWORD, LPBYTE, DWORD, LPDWORD);

BOOL getPrinterDriver(HANDLE hPrinter, const std::u16string* environment, DWORD level, LPBYTE buffer, DWORD cbBuf,
                      LPDWORD pcbNeeded, PackDriver pack) {
  PrinterHandle handle;
  if (!printerOfHandle(hPrinter, handle)) return FALSE;
  if (level < 1 || level > 3) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  PrinterRecord printer;
  if (!readPrinter(handle.key, printer)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Only the machine's own environment has drivers installed.
  DriverRecord driver;
  if ((environment && !sim::equalsNoCase(*environment, kEnvironment)) || !readDriver(printer.driverName, driver)) {
    SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
    return FALSE;
  }
  return pack(driver, level, buffer, cbBuf, pcbNeeded);
}

}  // namespace
}  // namespace platform::spool

using namespace platform::spool;

extern "C" BOOL WINAPI GetPrinterDriverW(HANDLE hPrinter, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo,
                                         DWORD cbBuf, LPDWORD pcbNeeded) {
  std::u16string environment = pEnvironment ? pEnvironment : u"";
  return getPrinterDriver(hPrinter, pEnvironment ? &environment : nullptr, Level, pDriverInfo, cbBuf, pcbNeeded,
                          packDriver<WideForm, DRIVER_INFO_1W, DRIVER_INFO_2W, DRIVER_INFO_3W>);
}

extern "C" BOOL WINAPI GetPrinterDriverA(HANDLE hPrinter, LPSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo,
                                         DWORD cbBuf, LPDWORD pcbNeeded) {
  std::u16string environment = platform::ansiToWide(pEnvironment);
  return getPrinterDriver(hPrinter, pEnvironment ? &environment : nullptr, Level, pDriverInfo, cbBuf, pcbNeeded,
                          packDriver<AnsiForm, DRIVER_INFO_1A, DRIVER_INFO_2A, DRIVER_INFO_3A>);
}
