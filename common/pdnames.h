// Names of printer data values that more than one source file reads or writes.
#pragma once

#include <windows.h>

inline constexpr WCHAR kPdSupportJcl[] = u"OEMSupportJCL";
inline constexpr WCHAR kPdSupportVestrel[] = u"OEMSupportVestrel";
inline constexpr WCHAR kPdSupportSecurePrint[] = u"OEMSupportSecurePrint";
inline constexpr WCHAR kPdPrinterId[] = u"OEMPrinterID";
inline constexpr WCHAR kPdLastCheckedPort[] = u"OEMLastCheckedPort";
inline constexpr WCHAR kPdNetAddress[] = u"OEMNetAddress";
