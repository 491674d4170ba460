#include "setup_helper.h"

#include <rpc.h>

#include <sim/machine.h>
#include <sim/modules.h>
#include <sim/text.h>

#include "deliverables.h"

namespace drvhost {

SetupHelper::SetupHelper() {
  std::string file(kSetupHelperFile);
  if (!installDeliverable(file)) {
    m_error = file + " is not built";
    return;
  }
  std::u16string path = sim::Machine::current().driverDir() + sim::toUtf16(file);
  HMODULE module = LoadLibraryW(path.c_str());
  if (module == nullptr) {
    m_error = file + " does not load (error " + std::to_string(GetLastError()) + ")";
    return;
  }
  m_module = module;
  m_createPrnId = reinterpret_cast<PFN_QVPS_CREATE_PRNID>(exportAt(QVPS_ORDINAL_CREATE_PRNID));
  m_enumDependentFiles = reinterpret_cast<PFN_QVPS_ENUM_DEPENDENT_FILES>(exportAt(QVPS_ORDINAL_ENUM_DEPENDENT_FILES));
  m_garbageUserData =
      reinterpret_cast<PFN_QVPS_GARBAGE_USER_PRINTER_DATA>(exportAt(QVPS_ORDINAL_GARBAGE_USER_PRINTER_DATA));
  if (!m_createPrnId || !m_enumDependentFiles || !m_garbageUserData) {
    m_error = file + " lacks an export by ordinal";
    FreeLibrary(m_module);
    m_module = nullptr;
  }
}

SetupHelper::~SetupHelper() {
  if (m_module) FreeLibrary(m_module);
}

FARPROC SetupHelper::exportAt(WORD ordinal) { return GetProcAddress(m_module, MAKEINTRESOURCEA(ordinal)); }

std::optional<GUID> SetupHelper::createPrinterId(std::u16string_view printer) const {
  GUID guid{};
  if (!m_createPrnId(toAnsi(printer).c_str(), &guid)) return std::nullopt;
  return guid;
}

std::optional<std::vector<std::u16string>> SetupHelper::dependentFiles(std::u16string_view printer) const {
  // The export cannot be told the buffer's size; it never writes more than this.
  std::vector<char> buffer(QVPS_MAX_DEPENDENT_FILES_BYTES);
  if (!m_enumDependentFiles(toAnsi(printer).c_str(), buffer.data())) return std::nullopt;
  std::vector<std::u16string> files;
  for (const char* name = buffer.data(); *name; name += std::string_view(name).size() + 1) {
    files.push_back(fromAnsi(name));
  }
  return files;
}

DWORD SetupHelper::removeUserData(std::optional<std::u16string_view> printer) const {
  if (!printer) return m_garbageUserData(nullptr);
  return m_garbageUserData(toAnsi(*printer).c_str());
}

std::string toAnsi(std::u16string_view text) {
  if (text.empty()) return {};
  int count = static_cast<int>(text.size());
  int bytes = WideCharToMultiByte(CP_ACP, 0, text.data(), count, nullptr, 0, nullptr, nullptr);
  std::string ansi(bytes > 0 ? bytes : 0, '\0');
  if (bytes > 0) WideCharToMultiByte(CP_ACP, 0, text.data(), count, ansi.data(), bytes, nullptr, nullptr);
  return ansi;
}

std::u16string fromAnsi(std::string_view text) {
  if (text.empty()) return {};
  int count = static_cast<int>(text.size());
  int chars = MultiByteToWideChar(CP_ACP, 0, text.data(), count, nullptr, 0);
  std::u16string wide(chars > 0 ? chars : 0, u'\0');
  if (chars > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), count, wide.data(), chars);
  return wide;
}

std::string guidText(const GUID& guid) {
  RPC_CSTR text = nullptr;
  if (UuidToStringA(&guid, &text) != RPC_S_OK || text == nullptr) return "?";
  std::string result(reinterpret_cast<const char*>(text));
  RpcStringFreeA(&text);
  return result;
}

}  // namespace drvhost
