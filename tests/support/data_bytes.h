// The bytes of stored values (printer data, registry values) as tests write and
// compare them: UTF-16 texts and little-endian numbers.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "tests/fixtures/bytebuilder.h"

namespace testsupport {

// A UTF-16 text with its terminator, or without it when told.
inline std::vector<BYTE> textBytes(std::u16string_view text, bool terminated = true) {
  fixture::ByteBuilder bytes;
  if (terminated) return bytes.text(text).take();
  for (char16_t unit : text) bytes.u16(static_cast<WORD>(unit));
  return bytes.take();
}

inline std::vector<BYTE> dwordBytes(DWORD value) { return fixture::ByteBuilder().u32(value).take(); }

}  // namespace testsupport
