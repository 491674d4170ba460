// Opening printers, their information records, SetPrinter and enumeration.
#include "internal/ansi.h"
#include "winspool/docjob.h"
#include "winspool/userprocessor.h"
#include "winspool/packing.h"
#include "winspool/spooler_store.h"

#include "internal/text.h"

namespace platform::spool {
namespace {

constexpr ACCESS_MASK kWriteDac = 0x00040000L;
constexpr ACCESS_MASK kWriteOwner = 0x00080000L;
// Rights that change the printer rather than print on it: only administrators get them.
constexpr ACCESS_MASK kAdministrativeRights =
    PRINTER_ACCESS_ADMINISTER | PRINTER_ACCESS_MANAGE_LIMITED | DELETE | kWriteDac | kWriteOwner;

// Generic rights as the printer's own rights.
ACCESS_MASK mapGenericAccess(ACCESS_MASK access) {
  const std::pair<ACCESS_MASK, ACCESS_MASK> generic[] = {
      {GENERIC_READ, PRINTER_READ},
      {GENERIC_WRITE, PRINTER_WRITE},
      {GENERIC_EXECUTE, PRINTER_EXECUTE},
      {GENERIC_ALL, PRINTER_ALL_ACCESS},
  };
  for (const auto& [bit, rights] : generic) {
    if (access & bit) access = (access & ~bit) | rights;
  }
  return access;
}

BOOL openPrinter(std::u16string_view name, LPHANDLE phPrinter, bool hasDefaults, ACCESS_MASK desired,
                 std::vector<BYTE> devMode = {}, std::u16string datatype = {}) {
  if (!phPrinter) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *phPrinter = nullptr;
  PrinterKey key;
  if (!findPrinter(name, key)) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  ACCESS_MASK access = hasDefaults && desired ? mapGenericAccess(desired) : PRINTER_ACCESS_USE;
  if ((access & kAdministrativeRights) && !spoolerState().administrator()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  *phPrinter = spoolerState().addHandle({std::move(key), access, std::move(devMode), std::move(datatype)});
  return TRUE;
}

std::u16string description(const PrinterRecord& r) { return r.name + u"," + r.driverName + u"," + r.location; }

template <class F, class Info>
void fillInfo1(BufferPacker& p, const PrinterRecord& r, Info& out) {
  out.Flags = PRINTER_ENUM_ICON8;
  out.pDescription = F::text(p, description(r));
  out.pName = F::text(p, r.name);
  out.pComment = F::text(p, r.comment);
}

template <class F, class Info>
void fillInfo2(BufferPacker& p, const PrinterRecord& r, Info& out) {
  out.pServerName = F::textOrNull(p, r.serverName);
  out.pPrinterName = F::text(p, r.name);
  out.pShareName = F::text(p, r.shareName);
  out.pPortName = F::text(p, r.portName);
  out.pDriverName = F::text(p, r.driverName);
  out.pComment = F::text(p, r.comment);
  out.pLocation = F::text(p, r.location);
  out.pDevMode = F::devMode(p, r.devMode);
  out.pSepFile = F::text(p, r.sepFile);
  out.pPrintProcessor = F::text(p, r.printProcessor);
  out.pDatatype = F::text(p, r.datatype);
  out.pParameters = F::text(p, r.parameters);
  out.pSecurityDescriptor = nullptr;
  out.Attributes = r.attributes;
  out.Priority = r.priority;
  out.DefaultPriority = r.defaultPriority;
  out.StartTime = r.startTime;
  out.UntilTime = r.untilTime;
  out.Status = r.status;
  out.cJobs = r.jobCount;
  out.AveragePPM = 0;
}

template <class F, class Info>
void fillInfo4(BufferPacker& p, const PrinterRecord& r, Info& out) {
  out.pPrinterName = F::text(p, r.name);
  out.pServerName = F::textOrNull(p, r.serverName);
  out.Attributes = r.attributes;
}

template <class F, class Info>
void fillInfo5(BufferPacker& p, const PrinterRecord& r, Info& out) {
  out.pPrinterName = F::text(p, r.name);
  out.pPortName = F::text(p, r.portName);
  out.Attributes = r.attributes;
  out.DeviceNotSelectedTimeout = r.dnsTimeout;
  out.TransmissionRetryTimeout = r.txTimeout;
}

template <class F, class Info1, class Info2, class Info4, class Info5>
BOOL packPrinters(const std::vector<PrinterRecord>& records, DWORD level, LPBYTE buffer, DWORD cbBuf,
                  LPDWORD pcbNeeded) {
  switch (level) {
    case 1:
      return packList<Info1>(records, buffer, cbBuf, pcbNeeded, fillInfo1<F, Info1>);
    case 2:
      return packList<Info2>(records, buffer, cbBuf, pcbNeeded, fillInfo2<F, Info2>);
    case 4:
      return packList<Info4>(records, buffer, cbBuf, pcbNeeded, fillInfo4<F, Info4>);
    case 5:
      return packList<Info5>(records, buffer, cbBuf, pcbNeeded, fillInfo5<F, Info5>);
    default:
      SetLastError(ERROR_INVALID_LEVEL);
      return FALSE;
  }
}

BOOL packPrintersW(const std::vector<PrinterRecord>& records, DWORD level, LPBYTE buffer, DWORD cbBuf,
                   LPDWORD pcbNeeded) {
  return packPrinters<WideForm, PRINTER_INFO_1W, PRINTER_INFO_2W, PRINTER_INFO_4W, PRINTER_INFO_5W>(
      records, level, buffer, cbBuf, pcbNeeded);
}

BOOL packPrintersA(const std::vector<PrinterRecord>& records, DWORD level, LPBYTE buffer, DWORD cbBuf,
                   LPDWORD pcbNeeded) {
  return packPrinters<AnsiForm, PRINTER_INFO_1A, PRINTER_INFO_2A, PRINTER_INFO_4A, PRINTER_INFO_5A>(
      records, level, buffer, cbBuf, pcbNeeded);
}

using PackPrinters = BOOL (*)(const std::vector<PrinterRecord>&, DWORD, LPBYTE, DWORD, LPDWORD);

BOOL getPrinter(HANDLE hPrinter, DWORD level, LPBYTE buffer, DWORD cbBuf, LPDWORD pcbNeeded, PackPrinters pack) {
  PrinterHandle handle;
  if (!printerOfHandle(hPrinter, handle)) return FALSE;
  std::vector<PrinterRecord> records(1);
  if (!readPrinter(handle.key, records[0])) {
    SetLastError(ERROR_INVALID_HANDLE);  // the printer was removed behind the handle
    return FALSE;
  }
  return pack(records, level, buffer, cbBuf, pcbNeeded);
}

BOOL enumPrinters(DWORD flags, DWORD level, LPBYTE buffer, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned,
                  PackPrinters pack) {
  if (!pcReturned) {
    SetLastError(RPC_X_NULL_REF_POINTER);
    return FALSE;
  }
  *pcReturned = 0;
  if (level != 1 && level != 2 && level != 4 && level != 5) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  bool local = flags & (PRINTER_ENUM_LOCAL | PRINTER_ENUM_NAME);
  bool connections = flags & PRINTER_ENUM_CONNECTIONS;
  std::vector<PrinterRecord> records;
  for (const auto& key : listPrinters(local, connections)) {
    PrinterRecord record;
    if (readPrinter(key, record)) records.push_back(std::move(record));
  }
  if (!pack(records, level, buffer, cbBuf, pcbNeeded)) return FALSE;
  *pcReturned = static_cast<DWORD>(records.size());
  return TRUE;
}

template <class Text>
void takeText(std::u16string& field, const Text* value) {
  if (value) field = value;
}

// Level 0: the queue commands.
BOOL controlPrinter(const PrinterHandle& handle, PrinterRecord& record, DWORD command, LPBYTE pPrinter) {
  switch (command) {
    case PRINTER_CONTROL_PAUSE:
      record.status |= PRINTER_STATUS_PAUSED;
      break;
    case PRINTER_CONTROL_RESUME:
      record.status &= ~PRINTER_STATUS_PAUSED;
      break;
    case PRINTER_CONTROL_PURGE:
      spoolerState().removeJobs(handle.key.name);
      return TRUE;
    case PRINTER_CONTROL_SET_STATUS:
      if (!pPrinter) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      std::memcpy(&record.status, pPrinter, sizeof(DWORD));
      break;
    default:
      SetLastError(ERROR_INVALID_PRINTER_COMMAND);
      return FALSE;
  }
  return TRUE;
}

// Level 2 with command 0: NULL texts and a NULL DEVMODE keep what is stored.
BOOL applyInfo2(const PrinterHandle& handle, PrinterRecord& record, const PRINTER_INFO_2W& info) {
  if (info.pPrinterName && !sim::equalsNoCase(info.pPrinterName, handle.key.name)) {
    SetLastError(ERROR_NOT_SUPPORTED);  // renaming is not supported here
    return FALSE;
  }
  DriverRecord driver;
  if (info.pDriverName && !readDriver(info.pDriverName, driver)) {
    SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
    return FALSE;
  }
  takeText(record.shareName, info.pShareName);
  takeText(record.portName, info.pPortName);
  if (info.pDriverName) record.driverName = driver.name;
  takeText(record.comment, info.pComment);
  takeText(record.location, info.pLocation);
  takeText(record.sepFile, info.pSepFile);
  takeText(record.printProcessor, info.pPrintProcessor);
  takeText(record.datatype, info.pDatatype);
  takeText(record.parameters, info.pParameters);
  if (info.pDevMode) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(info.pDevMode);
    record.devMode.assign(bytes, bytes + devModeSize(*info.pDevMode));
  }
  // Whether the printer is local or a connection is not the caller's to change.
  constexpr DWORD kind = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_NETWORK;
  record.attributes = (info.Attributes & ~kind) | (record.attributes & kind);
  record.priority = info.Priority;
  record.defaultPriority = info.DefaultPriority;
  record.startTime = info.StartTime;
  record.untilTime = info.UntilTime;
  return TRUE;
}

}  // namespace
}  // namespace platform::spool

using namespace platform::spool;

extern "C" BOOL WINAPI OpenPrinterW(LPWSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSW pDefault) {
  std::u16string name = pPrinterName ? pPrinterName : u"";
  std::vector<BYTE> devMode;
  std::u16string datatype;
  if (pDefault && pDefault->pDevMode) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(pDefault->pDevMode);
    devMode.assign(bytes, bytes + devModeSize(*pDefault->pDevMode));
  }
  if (pDefault && pDefault->pDatatype) datatype = pDefault->pDatatype;
  return openPrinter(name, phPrinter, pDefault != nullptr, pDefault ? pDefault->DesiredAccess : 0,
                     std::move(devMode), std::move(datatype));
}

extern "C" BOOL WINAPI OpenPrinterA(LPSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSA pDefault) {
  // The A form's DEVMODE is not carried to its jobs: they take the printer's.
  return openPrinter(platform::ansiToWide(pPrinterName), phPrinter, pDefault != nullptr,
                     pDefault ? pDefault->DesiredAccess : 0, {},
                     pDefault && pDefault->pDatatype ? platform::ansiToWide(pDefault->pDatatype) : u"");
}

extern "C" BOOL WINAPI ClosePrinter(HANDLE hPrinter) {
  closeUserProcessor(hPrinter);
  endDocumentOnClose(hPrinter);
  if (!spoolerState().closeHandle(hPrinter)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

extern "C" BOOL WINAPI GetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded) {
  return getPrinter(hPrinter, Level, pPrinter, cbBuf, pcbNeeded, packPrintersW);
}

extern "C" BOOL WINAPI GetPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded) {
  return getPrinter(hPrinter, Level, pPrinter, cbBuf, pcbNeeded, packPrintersA);
}

extern "C" BOOL WINAPI SetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD Command) {
  PrinterHandle handle;
  if (!printerOfHandle(hPrinter, handle)) return FALSE;
  if (Level != 0 && Level != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  if (!canAdminister(handle)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  PrinterRecord record;
  if (!readPrinter(handle.key, record)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (Level == 2) {
    if (!pPrinter) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    if (!applyInfo2(handle, record, *reinterpret_cast<const PRINTER_INFO_2W*>(pPrinter))) return FALSE;
  }
  if ((Level == 0 || Command != 0) && !controlPrinter(handle, record, Command, Level == 0 ? pPrinter : nullptr)) {
    return FALSE;
  }
  LSTATUS status = writePrinter(handle.key, record);
  if (status != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(status));
    return FALSE;
  }
  return TRUE;
}

extern "C" BOOL WINAPI EnumPrintersW(DWORD Flags, LPWSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf,
                                     LPDWORD pcbNeeded, LPDWORD pcReturned) {
  (void)Name;  // local printers and connections are those of this machine, whatever name is given
  return enumPrinters(Flags, Level, pPrinterEnum, cbBuf, pcbNeeded, pcReturned, packPrintersW);
}

extern "C" BOOL WINAPI EnumPrintersA(DWORD Flags, LPSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf,
                                     LPDWORD pcbNeeded, LPDWORD pcReturned) {
  (void)Name;
  return enumPrinters(Flags, Level, pPrinterEnum, cbBuf, pcbNeeded, pcReturned, packPrintersA);
}
