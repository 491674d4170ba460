// Packing spooler records into the caller's buffer: the records first, then
// their texts and DEVMODEs behind them. The same fill runs twice: once to
// measure the size needed, once to write when the buffer is large enough.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace platform::spool {

class BufferPacker {
 public:
  // base NULL: measuring only; every placement answers NULL.
  BufferPacker(BYTE* base, size_t recordBytes) : m_base(base), m_used(recordBytes) {}

  void* place(const void* data, size_t size, size_t align);
  size_t used() const { return m_used; }

  template <class Record>
  void record(size_t index, const Record& value) {
    if (m_base) std::memcpy(m_base + index * sizeof(Record), &value, sizeof(Record));
  }

 private:
  BYTE* m_base;
  size_t m_used;
};

// Sizes and, when it fits, writes. cbBuf too small: FALSE, ERROR_INSUFFICIENT_BUFFER.
template <class Fill>
BOOL packRecords(LPBYTE buffer, DWORD cbBuf, LPDWORD pcbNeeded, size_t recordBytes, Fill&& fill) {
  if (!pcbNeeded) {
    SetLastError(RPC_X_NULL_REF_POINTER);
    return FALSE;
  }
  BufferPacker measure(nullptr, recordBytes);
  fill(measure);
  *pcbNeeded = static_cast<DWORD>(measure.used());
  if (measure.used() > cbBuf) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  if (!buffer && measure.used()) {
    SetLastError(ERROR_INVALID_USER_BUFFER);
    return FALSE;
  }
  if (buffer) {
    BufferPacker write(buffer, recordBytes);
    fill(write);
  }
  return TRUE;
}

// Packs a list: one record of type Record per item, filled by fillOne(packer, item, record).
template <class Record, class Item, class FillOne>
BOOL packList(const std::vector<Item>& items, LPBYTE buffer, DWORD cbBuf, LPDWORD pcbNeeded, FillOne&& fillOne) {
  return packRecords(buffer, cbBuf, pcbNeeded, sizeof(Record) * items.size(), [&](BufferPacker& packer) {
    for (size_t i = 0; i < items.size(); ++i) {
      Record value{};
      fillOne(packer, items[i], value);
      packer.record(i, value);
    }
  });
}

// A DEVMODEW (public part and driver extra) as the DEVMODEA of the same settings.
std::vector<BYTE> devModeToAnsi(const std::vector<BYTE>& wide);
// Whether bytes hold a whole DEVMODEW as its dmSize and dmDriverExtra say.
bool isWholeDevMode(const void* data, size_t size);
size_t devModeSize(const DEVMODEW& devMode);

// The texts of the W forms: UTF-16 as stored.
struct WideForm {
  using Str = LPWSTR;
  using DevMode = LPDEVMODEW;
  static Str text(BufferPacker& packer, std::u16string_view value);
  // NULL for an empty value.
  static Str textOrNull(BufferPacker& packer, std::u16string_view value);
  static Str multiText(BufferPacker& packer, const std::vector<std::u16string>& values);
  static DevMode devMode(BufferPacker& packer, const std::vector<BYTE>& devMode);
};

// The texts of the A forms: converted to the machine's ANSI code page.
struct AnsiForm {
  using Str = LPSTR;
  using DevMode = LPDEVMODEA;
  static Str text(BufferPacker& packer, std::u16string_view value);
  static Str textOrNull(BufferPacker& packer, std::u16string_view value);
  static Str multiText(BufferPacker& packer, const std::vector<std::u16string>& values);
  static DevMode devMode(BufferPacker& packer, const std::vector<BYTE>& devMode);
};

}  // namespace platform::spool
