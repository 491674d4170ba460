// kernel32: activation contexts and the check of the Windows version.
// Activation contexts change nothing here: creating, activating and
// releasing one succeed and are counted (<sim/ui.h>).
#pragma once

#include <win/kernel32.h>

typedef struct tagACTCTXW {
  ULONG cbSize;
  DWORD dwFlags;
  LPCWSTR lpSource;
  USHORT wProcessorArchitecture;
  WORD wLangId;
  LPCWSTR lpAssemblyDirectory;
  LPCWSTR lpResourceName;
  LPCWSTR lpApplicationName;
  HMODULE hModule;
} ACTCTXW, *PACTCTXW;
typedef const ACTCTXW* PCACTCTXW;

#define ACTCTX_FLAG_PROCESSOR_ARCHITECTURE_VALID 0x001
#define ACTCTX_FLAG_LANGID_VALID 0x002
#define ACTCTX_FLAG_ASSEMBLY_DIRECTORY_VALID 0x004
#define ACTCTX_FLAG_RESOURCE_NAME_VALID 0x008
#define ACTCTX_FLAG_SET_PROCESS_DEFAULT 0x010
#define ACTCTX_FLAG_APPLICATION_NAME_VALID 0x020
#define ACTCTX_FLAG_HMODULE_VALID 0x080

// VerifyVersionInfoW's fields and conditions
#define VER_MINORVERSION 0x0000001
#define VER_MAJORVERSION 0x0000002
#define VER_BUILDNUMBER 0x0000004
#define VER_PLATFORMID 0x0000008
#define VER_SERVICEPACKMINOR 0x0000010
#define VER_SERVICEPACKMAJOR 0x0000020
#define VER_SUITENAME 0x0000040
#define VER_PRODUCT_TYPE 0x0000080
#define VER_EQUAL 1
#define VER_GREATER 2
#define VER_GREATER_EQUAL 3
#define VER_LESS 4
#define VER_LESS_EQUAL 5
#define VER_AND 6
#define VER_OR 7
#define ERROR_BAD_ARGUMENTS 160L
#define ERROR_OLD_WIN_VERSION 1150L

#ifdef __cplusplus
extern "C" {
#endif

// A new context handle; INVALID_HANDLE_VALUE with ERROR_INVALID_PARAMETER
// for a NULL record, a cbSize short of the fields up to wLangId, or no
// lpSource (unless ACTCTX_FLAG_HMODULE_VALID).
HANDLE WINAPI CreateActCtxW(PCACTCTXW pActCtx);
void WINAPI AddRefActCtx(HANDLE hActCtx);
void WINAPI ReleaseActCtx(HANDLE hActCtx);
BOOL WINAPI ActivateActCtx(HANDLE hActCtx, ULONG_PTR* lpCookie);
BOOL WINAPI DeactivateActCtx(DWORD dwFlags, ULONG_PTR ulCookie);

// The condition of each field (3 bits a field).
ULONGLONG WINAPI VerSetConditionMask(ULONGLONG ConditionMask, DWORD TypeMask, BYTE Condition);
// The machine's version (sim::setOsVersion; no service pack) against the
// record's fields named in dwTypeMask. Major, minor and service-pack
// numbers asked together compare as one version with the major's
// condition. FALSE with ERROR_OLD_WIN_VERSION when it does not hold;
// ERROR_BAD_ARGUMENTS for no field or a field without a condition.
BOOL WINAPI VerifyVersionInfoW(LPOSVERSIONINFOEXW lpVersionInformation, DWORD dwTypeMask,
                               ULONGLONG dwlConditionMask);

#ifdef __cplusplus
}
#endif

#define CreateActCtx CreateActCtxW
#define VerifyVersionInfo VerifyVersionInfoW
