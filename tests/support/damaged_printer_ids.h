// "OEMPrinterID" values as another program might leave them, for both readers
// of the value. The core reads the UTF-16 text into 64 characters, the setup
// helper reads it in the ANSI code page into 63 bytes and a terminator; both
// take 63 characters at most, so they differ only for texts whose characters
// take two ANSI bytes. Each case says which reader refuses it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "data_bytes.h"

namespace testsupport {

// The readers' buffers, terminator included: UTF-16 characters and ANSI bytes.
inline constexpr size_t kCoreIdChars = 64;
inline constexpr size_t kSetupIdBytes = 64;

struct StoredPrinterId {
  const char* name;
  DWORD type;
  std::vector<BYTE> data;  // as stored through SetPrinterDataW
  bool coreRefuses;
  bool setupRefuses;
};

// A character of two bytes in code page 932.
inline constexpr char16_t kDoubleByteChar = u'\u3042';

inline std::vector<StoredPrinterId> storedPrinterIds() {
  const std::u16string longest(kCoreIdChars - 1, u'a');
  // 31 double-byte characters and one more: 63 ANSI bytes.
  const std::u16string longestAnsi = std::u16string((kSetupIdBytes - 2) / 2, kDoubleByteChar) + u"a";
  return {
      {"number", REG_DWORD, dwordBytes(7), true, true},
      {"unterminated", REG_SZ, textBytes(u"0b6f3e2a-1c4d-4e5f-8a9b-0c1d2e3f4a5b", false), true, true},
      {"empty", REG_SZ, textBytes(u""), true, true},
      {"path", REG_SZ, textBytes(u"..\\..\\Software"), true, true},
      {"odd size", REG_SZ, {0x41}, true, true},
      {"longest", REG_SZ, textBytes(longest), false, false},
      {"one too long", REG_SZ, textBytes(longest + u"a"), true, true},
      {"far too long", REG_SZ, textBytes(std::u16string(70, u'a')), true, true},
      {"double-byte, longest for both", REG_SZ, textBytes(longestAnsi), false, false},
      {"double-byte, too long in ANSI only", REG_SZ,
       textBytes(std::u16string(kSetupIdBytes / 2, kDoubleByteChar)), false, true},
  };
}

}  // namespace testsupport
