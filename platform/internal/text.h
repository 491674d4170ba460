// UTF-8 / UTF-16 helpers and Windows-style case rules that platform sources
// share; host/, tools/ and tests reach them through <sim/text.h>. They keep
// the simulated machine's namespace, which every caller already names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sim {

std::string toUtf8(std::u16string_view text);
// One code point as UTF-8 behind out.
void appendUtf8(std::string& out, uint32_t cp);
std::u16string toUtf16(std::string_view utf8);

// Windows compares names (registry, files, printers) without case: simple
// upper-casing of each UTF-16 unit, as the system's upcase table does for the BMP.
char16_t upcase(char16_t ch);
bool equalsNoCase(std::u16string_view a, std::u16string_view b);
int compareNoCase(std::u16string_view a, std::u16string_view b);
std::u16string upperCased(std::u16string_view text);

}  // namespace sim
