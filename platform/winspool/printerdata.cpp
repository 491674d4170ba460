// Printer data: named values under the printer's "PrinterDriverData" key.
// These functions answer a Win32 error code instead of setting the last error.
#include "internal/ansi.h"
#include "winspool/spooler_store.h"

#include <cstring>

namespace platform::spool {
namespace {

bool isTextType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

std::u16string dataKeyPath(const PrinterKey& printer) {
  return printer.path + u"\\" + std::u16string(kPrinterDataKey);
}

// Read at every page by some callers: the handle's key alone is looked up.
DWORD readData(HANDLE hPrinter, const std::u16string& name, DWORD& type, std::vector<BYTE>& data) {
  std::optional<PrinterKey> printer = spoolerState().keyOfHandle(hPrinter);
  if (!printer) {
    SetLastError(ERROR_INVALID_HANDLE);  // as printerOfHandle leaves it
    return ERROR_INVALID_HANDLE;
  }
  RegKeyOwner key;
  LSTATUS status = key.open(printer->root, dataKeyPath(*printer), KEY_READ);
  if (status != ERROR_SUCCESS) return ERROR_FILE_NOT_FOUND;
  return static_cast<DWORD>(key.read(name, type, data));
}

DWORD answerData(DWORD type, const BYTE* data, size_t size, LPDWORD pType, LPBYTE pData, DWORD nSize,
                 LPDWORD pcbNeeded) {
  *pcbNeeded = static_cast<DWORD>(size);
  if (pType) *pType = type;
  if (size > nSize) return ERROR_MORE_DATA;
  if (size && !pData) return ERROR_INVALID_USER_BUFFER;
  if (size) std::memcpy(pData, data, size);
  return ERROR_SUCCESS;
}

DWORD writeData(HANDLE hPrinter, const std::u16string& name, DWORD type, const BYTE* data, size_t size) {
  PrinterHandle handle;
  if (!printerOfHandle(hPrinter, handle)) return ERROR_INVALID_HANDLE;
  if (!canAdminister(handle)) return ERROR_ACCESS_DENIED;
  if (!data && size) return ERROR_INVALID_PARAMETER;
  RegKeyOwner printer;
  if (printer.open(handle.key.root, handle.key.path, KEY_READ) != ERROR_SUCCESS) return ERROR_INVALID_HANDLE;
  RegKeyOwner key;
  LSTATUS status = key.create(handle.key.root, dataKeyPath(handle.key));
  if (status != ERROR_SUCCESS) return static_cast<DWORD>(status);
  return static_cast<DWORD>(key.write(name, type, data, size));
}

DWORD deleteData(HANDLE hPrinter, const std::u16string& name) {
  PrinterHandle handle;
  if (!printerOfHandle(hPrinter, handle)) return ERROR_INVALID_HANDLE;
  if (!canAdminister(handle)) return ERROR_ACCESS_DENIED;
  RegKeyOwner key;
  if (key.open(handle.key.root, dataKeyPath(handle.key), KEY_ALL_ACCESS) != ERROR_SUCCESS) return ERROR_FILE_NOT_FOUND;
  return static_cast<DWORD>(RegDeleteValueW(key.get(), name.c_str()));
}

std::u16string wideOf(const BYTE* data, size_t size) {
  std::u16string text(size / sizeof(char16_t), u'\0');
  if (!text.empty()) std::memcpy(text.data(), data, text.size() * sizeof(char16_t));
  return text;
}

}  // namespace
}  // namespace platform::spool

using namespace platform::spool;

extern "C" DWORD WINAPI GetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, LPDWORD pType, LPBYTE pData, DWORD nSize,
                                        LPDWORD pcbNeeded) {
  if (!pValueName) return ERROR_INVALID_PARAMETER;
  if (!pcbNeeded) return RPC_X_NULL_REF_POINTER;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  DWORD status = readData(hPrinter, pValueName, type, data);
  if (status != ERROR_SUCCESS) return status;
  return answerData(type, data.data(), data.size(), pType, pData, nSize, pcbNeeded);
}

// Texts come back in the ANSI code page, sized in converted bytes.
extern "C" DWORD WINAPI GetPrinterDataA(HANDLE hPrinter, LPSTR pValueName, LPDWORD pType, LPBYTE pData, DWORD nSize,
                                        LPDWORD pcbNeeded) {
  if (!pValueName) return ERROR_INVALID_PARAMETER;
  if (!pcbNeeded) return RPC_X_NULL_REF_POINTER;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  DWORD status = readData(hPrinter, platform::ansiToWide(pValueName), type, data);
  if (status != ERROR_SUCCESS) return status;
  if (!isTextType(type)) return answerData(type, data.data(), data.size(), pType, pData, nSize, pcbNeeded);
  std::string ansi = platform::wideToAnsi(wideOf(data.data(), data.size()));
  return answerData(type, reinterpret_cast<const BYTE*>(ansi.data()), ansi.size(), pType, pData, nSize, pcbNeeded);
}

extern "C" DWORD WINAPI SetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, DWORD Type, LPBYTE pData,
                                        DWORD cbData) {
  if (!pValueName) return ERROR_INVALID_PARAMETER;
  return writeData(hPrinter, pValueName, Type, pData, cbData);
}

// Texts are stored in UTF-16, converted from the ANSI code page.
extern "C" DWORD WINAPI SetPrinterDataA(HANDLE hPrinter, LPSTR pValueName, DWORD Type, LPBYTE pData, DWORD cbData) {
  if (!pValueName) return ERROR_INVALID_PARAMETER;
  std::u16string name = platform::ansiToWide(pValueName);
  if (!isTextType(Type) || !pData) return writeData(hPrinter, name, Type, pData, cbData);
  std::u16string wide = platform::ansiToWide(std::string_view(reinterpret_cast<const char*>(pData), cbData));
  return writeData(hPrinter, name, Type, reinterpret_cast<const BYTE*>(wide.data()), wide.size() * sizeof(char16_t));
}

extern "C" DWORD WINAPI DeletePrinterDataW(HANDLE hPrinter, LPWSTR pValueName) {
  if (!pValueName) return ERROR_INVALID_PARAMETER;
  return deleteData(hPrinter, pValueName);
}

extern "C" DWORD WINAPI DeletePrinterDataA(HANDLE hPrinter, LPSTR pValueName) {
  if (!pValueName) return ERROR_INVALID_PARAMETER;
  return deleteData(hPrinter, platform::ansiToWide(pValueName));
}
