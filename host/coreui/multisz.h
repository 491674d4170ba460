// ANSI multi-strings ("a\0b\0\0") and the two-call size protocol of the core
// driver's helper interface.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::coreui {

// The strings of a list that closes with an empty string within cb bytes;
// nullopt when it does not.
std::optional<std::vector<std::string>> readMultiSz(const char* list, DWORD cb);
// Each string with its NUL, then the closing NUL; an empty list is one NUL.
std::string joinMultiSz(const std::vector<std::string>& items);

// *pcbNeeded := size. No buffer, or one smaller than size: E_OUTOFMEMORY.
// Else the bytes are copied: S_OK. No pcbNeeded: E_INVALIDARG.
HRESULT answerBytes(const void* data, DWORD size, void* out, DWORD cbOut, PDWORD pcbNeeded);
inline HRESULT answerText(const std::string& bytes, void* out, DWORD cbOut, PDWORD pcbNeeded) {
  return answerBytes(bytes.data(), static_cast<DWORD>(bytes.size()), out, cbOut, pcbNeeded);
}

}  // namespace host::coreui
