#include "winspool/packing.h"

#include "internal/ansi.h"

#include <algorithm>
#include <cstddef>

namespace platform::spool {
namespace {

constexpr size_t kWideNamesEnd = offsetof(DEVMODEW, dmFormName);
constexpr size_t kWideFormEnd = offsetof(DEVMODEW, dmLogPixels);
constexpr size_t kAnsiHeadBytes = kWideNamesEnd - offsetof(DEVMODEW, dmSpecVersion);
constexpr size_t kTailBytes = sizeof(DEVMODEW) - kWideFormEnd;
static_assert(sizeof(DEVMODEA) - offsetof(DEVMODEA, dmLogPixels) == kTailBytes, "DEVMODE tails match");
static_assert(offsetof(DEVMODEA, dmFormName) - offsetof(DEVMODEA, dmSpecVersion) == kAnsiHeadBytes,
              "DEVMODE heads match");

// The longest ANSI form of a fixed name that fits capacity bytes with its
// terminator, never cutting a double-byte character in two.
void putAnsiName(const WCHAR* name, size_t capacity, BYTE* out) {
  size_t length = 0;
  while (length < capacity && name[length]) ++length;
  std::string ansi;
  for (size_t take = length; take > 0; --take) {
    ansi = wideToAnsi(std::u16string_view(name, take));
    if (ansi.size() < capacity) break;
    ansi.clear();
  }
  std::memset(out, 0, capacity);
  std::memcpy(out, ansi.data(), ansi.size());
}

template <class Char>
Char* placeText(BufferPacker& packer, const std::basic_string<Char>& withTerminators) {
  return static_cast<Char*>(packer.place(withTerminators.data(), withTerminators.size() * sizeof(Char), sizeof(Char)));
}

std::u16string multiJoined(const std::vector<std::u16string>& values) {
  std::u16string all;
  for (const auto& value : values) all += value + u'\0';
  all += u'\0';
  return all;
}

}  // namespace

void* BufferPacker::place(const void* data, size_t size, size_t align) {
  m_used = (m_used + align - 1) / align * align;
  void* at = nullptr;
  if (m_base) {
    at = m_base + m_used;
    if (size) std::memcpy(at, data, size);
  }
  m_used += size;
  return at;
}

size_t devModeSize(const DEVMODEW& devMode) { return size_t{devMode.dmSize} + devMode.dmDriverExtra; }

bool isWholeDevMode(const void* data, size_t size) {
  if (!data || size < offsetof(DEVMODEW, dmFields) + sizeof(DWORD)) return false;
  WORD publicSize = 0, extra = 0;
  std::memcpy(&publicSize, static_cast<const BYTE*>(data) + offsetof(DEVMODEW, dmSize), sizeof(WORD));
  std::memcpy(&extra, static_cast<const BYTE*>(data) + offsetof(DEVMODEW, dmDriverExtra), sizeof(WORD));
  return publicSize >= offsetof(DEVMODEW, dmFields) + sizeof(DWORD) && size_t{publicSize} + extra <= size;
}

std::vector<BYTE> devModeToAnsi(const std::vector<BYTE>& wide) {
  if (!isWholeDevMode(wide.data(), wide.size())) return {};
  WORD storedSize = 0;
  std::memcpy(&storedSize, wide.data() + offsetof(DEVMODEW, dmSize), sizeof storedSize);
  size_t publicSize = std::min<size_t>(storedSize, sizeof(DEVMODEW));
  DEVMODEW source{};
  std::memcpy(&source, wide.data(), publicSize);
  size_t extra = source.dmDriverExtra;
  // Each name shrinks by half when it is part of the public part.
  size_t ansiSize = publicSize <= kWideNamesEnd ? publicSize - CCHDEVICENAME : publicSize - 2 * CCHDEVICENAME;

  DEVMODEA target{};
  putAnsiName(source.dmDeviceName, CCHDEVICENAME, target.dmDeviceName);
  std::memcpy(&target.dmSpecVersion, &source.dmSpecVersion, kAnsiHeadBytes);
  putAnsiName(source.dmFormName, CCHFORMNAME, target.dmFormName);
  std::memcpy(&target.dmLogPixels, &source.dmLogPixels, kTailBytes);
  target.dmSize = static_cast<WORD>(ansiSize);

  std::vector<BYTE> out(ansiSize + extra);
  std::memcpy(out.data(), &target, ansiSize);
  if (extra) std::memcpy(out.data() + ansiSize, wide.data() + storedSize, extra);
  return out;
}

LPWSTR WideForm::text(BufferPacker& packer, std::u16string_view value) {
  return placeText(packer, std::u16string(value) + u'\0');
}

LPWSTR WideForm::textOrNull(BufferPacker& packer, std::u16string_view value) {
  return value.empty() ? nullptr : text(packer, value);
}

LPWSTR WideForm::multiText(BufferPacker& packer, const std::vector<std::u16string>& values) {
  return placeText(packer, multiJoined(values));
}

LPDEVMODEW WideForm::devMode(BufferPacker& packer, const std::vector<BYTE>& devMode) {
  if (!isWholeDevMode(devMode.data(), devMode.size())) return nullptr;
  return static_cast<LPDEVMODEW>(packer.place(devMode.data(), devMode.size(), alignof(DEVMODEW)));
}

LPSTR AnsiForm::text(BufferPacker& packer, std::u16string_view value) {
  return placeText(packer, wideToAnsi(value) + '\0');
}

LPSTR AnsiForm::textOrNull(BufferPacker& packer, std::u16string_view value) {
  return value.empty() ? nullptr : text(packer, value);
}

LPSTR AnsiForm::multiText(BufferPacker& packer, const std::vector<std::u16string>& values) {
  std::u16string all = multiJoined(values);
  return placeText(packer, wideToAnsi(all));
}

LPDEVMODEA AnsiForm::devMode(BufferPacker& packer, const std::vector<BYTE>& devMode) {
  std::vector<BYTE> ansi = devModeToAnsi(devMode);
  if (ansi.empty()) return nullptr;
  return static_cast<LPDEVMODEA>(packer.place(ansi.data(), ansi.size(), alignof(DEVMODEA)));
}

}  // namespace platform::spool
