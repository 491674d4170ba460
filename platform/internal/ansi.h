// Conversions between the machine's ANSI code page and UTF-16 for the A forms
// of the platform's functions, with the default characters of
// MultiByteToWideChar and WideCharToMultiByte for what does not convert.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::u16string ansiToWide(std::string_view ansi);
std::string wideToAnsi(std::u16string_view wide);
// A NULL pointer gives an empty text.
std::u16string ansiToWide(const char* ansi);

}  // namespace platform
