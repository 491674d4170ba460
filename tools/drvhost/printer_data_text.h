// A printer data value as drvhost data shows it: its type and value
// ("REG_DWORD  5 (0x5)", "REG_SZ  \"text\"", binary data as hex bytes).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace drvhost {

std::string describePrinterValue(DWORD type, const std::vector<BYTE>& data);

}  // namespace drvhost
