// drvhost data PRINTER [NAME]: the printer's printer data as the spooler keeps
// it, one value a line: name, type and value (binary data as hex bytes).
// With a value after NAME, changePrinterData sets or deletes it.
#include <sim/text.h>
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "commands.h"
#include "family.h"
#include "machine_state.h"
#include "printer_data_text.h"

namespace drvhost {
namespace {

// Where the spooler keeps a printer's data.
constexpr char16_t kPrintersKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\";
constexpr char16_t kPrinterDataKey[] = u"\\PrinterDriverData";
constexpr DWORD kMaxValueName = 16384;

std::u16string textOf(const std::vector<BYTE>& data) {
  std::u16string text(data.size() / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), data.data(), text.size() * sizeof(char16_t));
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

std::string hexOf(const std::vector<BYTE>& data) {
  std::string out;
  char byte[4];
  for (BYTE b : data) {
    std::snprintf(byte, sizeof byte, out.empty() ? "%02x" : " %02x", b);
    out += byte;
  }
  return out;
}

}  // namespace

std::string describePrinterValue(DWORD type, const std::vector<BYTE>& data) {
  switch (type) {
    case REG_SZ:
      return "REG_SZ  \"" + sim::toUtf8(textOf(data)) + "\"";
    case REG_DWORD: {
      if (data.size() != sizeof(DWORD)) break;
      DWORD value = 0;
      std::memcpy(&value, data.data(), sizeof value);
      char text[32];
      std::snprintf(text, sizeof text, "%u (0x%x)", static_cast<unsigned>(value), static_cast<unsigned>(value));
      return std::string("REG_DWORD  ") + text;
    }
    case REG_MULTI_SZ: {
      std::u16string all = textOf(data);
      std::string out = "REG_MULTI_SZ ";
      for (size_t at = 0; at <= all.size();) {
        const size_t end = std::min(all.find(u'\0', at), all.size());
        out += " \"" + sim::toUtf8(all.substr(at, end - at)) + "\"";
        at = end + 1;
      }
      return out;
    }
    case REG_BINARY:
      return "REG_BINARY  " + hexOf(data);
    default:
      break;
  }
  return "type " + std::to_string(type) + "  " + hexOf(data);
}

int showPrinterData(const Invocation& call) {
  if (call.args.size() == 3) return changePrinterData(call);
  if (call.args.empty() || call.args.size() > 2) return badUsage();
  std::string error;
  if (!openMachine(call.stateDir, error)) return fail(error);
  const std::u16string printer = sim::toUtf16(call.args[0]);
  HANDLE handle = nullptr;
  if (!OpenPrinterW(const_cast<LPWSTR>(printer.c_str()), &handle, nullptr)) {
    return fail(noPrinter(call.args[0]));
  }
  if (call.args.size() == 2) {
    std::u16string name = sim::toUtf16(call.args[1]);
    DWORD type = 0;
    DWORD size = 0;
    DWORD status = GetPrinterDataW(handle, name.data(), &type, nullptr, 0, &size);
    std::vector<BYTE> data(size);
    if (status == ERROR_MORE_DATA || status == ERROR_SUCCESS) {
      status = GetPrinterDataW(handle, name.data(), &type, data.data(), size, &size);
    }
    ClosePrinter(handle);
    if (status != ERROR_SUCCESS) return fail("no value \"" + call.args[1] + "\"");
    data.resize(size);
    std::printf("%s  %s\n", call.args[1].c_str(), describePrinterValue(type, data).c_str());
    return 0;
  }
  ClosePrinter(handle);
  HKEY key = nullptr;
  const std::u16string path = kPrintersKey + printer + kPrinterDataKey;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    std::printf("no printer data\n");
    return 0;
  }
  std::vector<WCHAR> name(kMaxValueName);
  DWORD shown = 0;
  for (DWORD index = 0;; ++index) {
    DWORD nameLength = kMaxValueName;
    DWORD type = 0;
    DWORD size = 0;
    if (RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
    std::vector<BYTE> data(size);
    nameLength = kMaxValueName;
    if (RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) {
      break;
    }
    data.resize(size);
    std::printf("%s  %s\n", sim::toUtf8(std::u16string(name.data(), nameLength)).c_str(), describePrinterValue(type, data).c_str());
    ++shown;
  }
  RegCloseKey(key);
  if (!shown) std::printf("no printer data\n");
  return 0;
}

}  // namespace drvhost
