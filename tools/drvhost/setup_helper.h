// The setup helper loaded from the machine's driver directory as an installer
// loads it, its exports taken by ordinal. Names go in and out in the
// machine's ANSI code page.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/kalpdrvz.h"

namespace drvhost {

class SetupHelper {
 public:
  // Installs the built helper into the machine and loads it; see loaded().
  SetupHelper();
  ~SetupHelper();
  SetupHelper(const SetupHelper&) = delete;
  SetupHelper& operator=(const SetupHelper&) = delete;

  bool loaded() const { return m_module != nullptr; }
  // Why it did not load.
  const std::string& error() const { return m_error; }

  // The printer's ID, existing or new; nullopt when the helper refuses.
  std::optional<GUID> createPrinterId(std::u16string_view printer) const;
  // The driver's dependent files; nullopt when the helper refuses.
  std::optional<std::vector<std::u16string>> dependentFiles(std::u16string_view printer) const;
  // The printer's own per-user key (1 when deleted), or with nullopt the sweep's count.
  DWORD removeUserData(std::optional<std::u16string_view> printer) const;

 private:
  FARPROC exportAt(WORD ordinal);

  HMODULE m_module = nullptr;
  std::string m_error;
  PFN_QVPS_CREATE_PRNID m_createPrnId = nullptr;
  PFN_QVPS_ENUM_DEPENDENT_FILES m_enumDependentFiles = nullptr;
  PFN_QVPS_GARBAGE_USER_PRINTER_DATA m_garbageUserData = nullptr;
};

std::string toAnsi(std::u16string_view text);
std::u16string fromAnsi(std::string_view text);
// The GUID's text form, as the printer ID stands in the printer data.
std::string guidText(const GUID& guid);

}  // namespace drvhost
