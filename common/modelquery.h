// The questions that modules ask the model library through OupmFunction
// (callModel), and the records some of them exchange. Field order and widths
// are binding between the model library and its callers of the same build.
#pragma once

#include <stddef.h>
#include <windows.h>

enum OupmFunctionId : DWORD {
  OUPF_FUNCID_ISSUPPORTFUNC = 0,
  QVPS_MDLQUERY_GETPRINTERTYPE = 1,
  OUPF_FUNCID_GETPAIRFEATURE = 2,
  OUPF_FUNCID_ISNOTPAIROPTION = 3,
  OUPF_FUNCID_GETPAPERSOURCECODE = 4,
  OUPF_FUNCID_GETPAPERMEDIACODE = 7,
  OUPF_FUNCID_ISSUPPORTVLFUNC = 101,
  OUPF_FUNCID_GETSUPPORTTYPE_JCL = 102,
  OUPF_FUNCID_GETSUPPORTTYPE_VESTREL = 103,
  OUPF_FUNCID_GETSUPPORTTYPE_SECUREPRINT = 105,
  OUPF_FUNCID_GETHARDDISKKEYWORD = 400,
  OUPF_FUNCID_ISHARDDISKSTANDARD = 450,
  OUPF_FUNCID_GETUSERSIZEFEATURE = 600,
  OUPF_FUNCID_ISUSERSIZEOPTION = 601,
  OPMP_FUNCID_GETDEVICEOPTIONNUM = 605,
  OUPF_FUNCID_GETSUPPORTCAPABILITY = 1001,
  OPMP_FUNCID_GETDEVICEINFO = 1002,
  OPMP_FUNCID_GETDEVICEOPTION = 1003,
  OUPF_FUNCID_GETEDITRULES = 1004,
  OUPF_FUNCID_GETJCLATTRRULES = 1005,
  OUPF_FUNCID_GETPICTUREKEYWORDS = 1006,
  OUPF_FUNCID_GETPICTUREID = 1007,
};

// Text answers (ids 2, 400, 600) are cut to this many bytes with their
// terminator: the size of the callers' buffers.
#define MODEL_KEYWORD_BYTES 64

// In of OUPF_FUNCID_GETPAPERMEDIACODE.
struct PaperMediaQuery {
  LPCSTR pszInputSlot;
  LPCSTR pszMediaType;
};

// Out of OPMP_FUNCID_GETDEVICEINFO; cbSize is set by the caller to the size
// of this record in its build.
struct DeviceAccessInfo {
  DWORD cbSize;
  LPCSTR pszModelLibrary;
  LPCSTR pszSnmpOid;
  LPCSTR pszWebPath;
  PVOID pReserved;
};

// In of OPMP_FUNCID_GETDEVICEOPTION.
struct DeviceOptionQuery {
  DWORD cbSize;
  LPCSTR pszDeviceLibraryPath;
  HANDLE hDevice;
  PVOID pReserved;
};

struct DeviceOptionPair {
  LPCSTR pszKeyword;
  LPCSTR pszOption;
};

// Out of OPMP_FUNCID_GETDEVICEOPTION. The caller reserves room for the
// network address and, in the 64-bit build, the community name that starts
// DEVICE_COMMUNITY_NAME_OFFSET bytes after the address text.
struct DeviceOptionList {
  DWORD dwCount;
  DeviceOptionPair* pPairs;
  LPSTR pszNetworkAddress;
};

#define DEVICE_COMMUNITY_NAME_OFFSET 42

#if defined(__LP64__) || defined(_WIN64)
static_assert(sizeof(DeviceAccessInfo) == 40, "DeviceAccessInfo is 40 bytes on 64-bit");
static_assert(offsetof(DeviceAccessInfo, pszModelLibrary) == 8 && offsetof(DeviceAccessInfo, pszSnmpOid) == 16 &&
                  offsetof(DeviceAccessInfo, pszWebPath) == 24 && offsetof(DeviceAccessInfo, pReserved) == 32,
              "DeviceAccessInfo fields on 64-bit");
static_assert(sizeof(DeviceOptionQuery) == 32, "DeviceOptionQuery is 32 bytes on 64-bit");
static_assert(offsetof(DeviceOptionQuery, pszDeviceLibraryPath) == 8 && offsetof(DeviceOptionQuery, hDevice) == 16,
              "DeviceOptionQuery fields on 64-bit");
static_assert(sizeof(DeviceOptionList) == 24 && offsetof(DeviceOptionList, pPairs) == 8,
              "DeviceOptionList on 64-bit");
#else
static_assert(sizeof(DeviceAccessInfo) == 20, "DeviceAccessInfo is 20 bytes on 32-bit");
static_assert(offsetof(DeviceAccessInfo, pszModelLibrary) == 4 && offsetof(DeviceAccessInfo, pszWebPath) == 12,
              "DeviceAccessInfo fields on 32-bit");
static_assert(sizeof(DeviceOptionQuery) == 16, "DeviceOptionQuery is 16 bytes on 32-bit");
static_assert(sizeof(DeviceOptionList) == 12, "DeviceOptionList on 32-bit");
#endif
static_assert(offsetof(DeviceAccessInfo, cbSize) == 0 && offsetof(DeviceOptionQuery, cbSize) == 0 &&
                  offsetof(DeviceOptionList, dwCount) == 0,
              "sizes and counts lead the records");
