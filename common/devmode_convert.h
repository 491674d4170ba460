// Conversion of private DEVMODE records of older releases, step by step
// through each intermediate layout, up to the version the output names.
#pragma once

#include <windows.h>
#include <printoem.h>

#include "common/devmode.h"

#define OEMDEVMODE_VERSION_0010 0x30313030
#define OEMDEVMODE_VERSION_0020 0x30323030
#define OEMDEVMODE_VERSION_0030 0x30333030
#define OEMDEVMODE_VERSION_0040 0x30343030

#define OEMDEVMODE_BODY_0010 788
#define OEMDEVMODE_BODY_0020 504
#define OEMDEVMODE_BODY_0030 764
#define OEMDEVMODE_BODY_0040 188

// The 12 bytes every release's record begins with.
#pragma pack(push, 1)
struct OemDevmodeHeader {
  DWORD dwSize;
  DWORD dwSignature;
  DWORD dwVersion;
};
#pragma pack(pop)
static_assert(sizeof(OemDevmodeHeader) == OEMDEVMODE_HEADER_SIZE, "the header is 12 bytes");

// The bytes behind the header of a known version, 0 for another.
DWORD getOemBodySize(DWORD dwVersion);

// Brings pIn up to the version of pOut's header. cbIn is the bytes readable at
// pIn, cbBuffer the bytes of the host's output buffer. A record of another
// system answers TRUE and changes nothing; a damaged one (size not its
// version's, or larger than its bytes) is refused and logged, and pOut stays.
BOOL convertOemDevmode(OemDevmodeHeader* pOut, const OemDevmodeHeader* pIn, DWORD cbIn, DWORD cbBuffer);
// The bytes of the input's plug-in part that the input DEVMODE holds: from
// pOEMDMIn to the end of pPublicDMIn's driver-extra area; cbBufSize when the
// request names no input DEVMODE around pOEMDMIn.
DWORD getOemDmInputBytes(const OEMDMPARAM* pParam);
// The host driver's OEMDM_CONVERT request: convertOemDevmode of its records,
// the input bounded by getOemDmInputBytes. FALSE for NULL records.
BOOL convertOemDmRequest(const OEMDMPARAM* pParam);
// The step "0010" to "0020": 788 bytes in, 504 bytes out.
void convertBody0010(const BYTE* pBody0010, BYTE* pBody0020);
// The step "0030" to "0040": 764 bytes in, 188 bytes out.
void convertBody0030(const BYTE* pBody0030, BYTE* pBody0040);
