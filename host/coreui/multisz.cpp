#include "host/coreui/multisz.h"

#include <cstring>

namespace host::coreui {

std::optional<std::vector<std::string>> readMultiSz(const char* list, DWORD cb) {
  if (!list) return std::nullopt;
  std::vector<std::string> items;
  DWORD at = 0;
  while (at < cb) {
    const void* end = std::memchr(list + at, '\0', cb - at);
    if (!end) return std::nullopt;
    const DWORD length = static_cast<DWORD>(static_cast<const char*>(end) - (list + at));
    if (length == 0) return items;
    items.emplace_back(list + at, length);
    at += length + 1;
  }
  return std::nullopt;
}

std::string joinMultiSz(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) {
    out += item;
    out.push_back('\0');
  }
  out.push_back('\0');  // the closing empty string, or the whole empty list
  return out;
}

HRESULT answerBytes(const void* data, DWORD size, void* out, DWORD cbOut, PDWORD pcbNeeded) {
  if (!pcbNeeded) return E_INVALIDARG;
  *pcbNeeded = size;
  if (!out || cbOut < size) return E_OUTOFMEMORY;
  if (size) std::memcpy(out, data, size);
  return S_OK;
}

}  // namespace host::coreui
