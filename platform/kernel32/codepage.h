// The code pages the machine knows and their iconv converters, for the
// conversion functions and the runtime's multibyte calls.
#pragma once

#include <string>
#include <string_view>

namespace platform::codepage {

// CP_ACP, CP_OEMCP and CP_THREAD_ACP resolved to a real page; 0 when the
// page is not installed on the machine.
unsigned resolve(unsigned codePage);

// Bytes to UTF-16. Invalid input becomes the page's default character
// (U+30FB for 932, U+FFFD for 65001) unless strict, which fails instead.
bool toWide(unsigned codePage, std::string_view bytes, bool strict, std::u16string& out);

// UTF-16 to bytes, one code point at a time. A character without a mapping
// becomes defaultChar (empty: '?') and sets usedDefault; strict fails on it.
// For 65001 a lone surrogate becomes U+FFFD. bestFit off keeps only characters
// that map back to themselves.
bool toBytes(unsigned codePage, std::u16string_view wide, std::string_view defaultChar, bool strict, bool bestFit,
             std::string& out, bool& usedDefault);

bool isLeadByte(unsigned codePage, unsigned char byte);
// Bytes of the character that starts at offset i, never past the text's end.
size_t charLength(unsigned codePage, std::string_view text, size_t i);

}  // namespace platform::codepage
