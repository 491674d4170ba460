// Module context: instance, directory and file name, private heap, debug
// level, model library binding, clean-up registry and the core lock.
#pragma once

#include <windows.h>

// String ids of every plug-in module's own table.
#define IDS_SETTINGS_KEY 1
#define IDS_MODEL_BASENAME 2
#define IDS_SPOOLER_PROCESSOR 5
#define IDS_JOBOWNER_LIBRARY 6
#define IDS_DEVICE_LIBRARY 7
#define IDS_AUX_LIBRARY 8

#define CLEANUP_SLOTS 16
#define MODULE_FILENAME_CHARS 256

// The model library's one entry point: function id, printer type (low 16 bits), in, out.
typedef void(WINAPI* PFN_OUPMFUNCTION)(DWORD dwFuncId, DWORD dwPrinterType, PVOID pIn, PVOID pOut);
typedef void (*PFN_CLEANUP)(void);

// FALSE makes the module's load fail; the context is torn down again.
BOOL coreAttach(HINSTANCE hInstance);
void coreShutdown(void);
// What a module's DllMain does for the core: attach at process attach (its
// answer is the load's), shut down at detach, TRUE for the other reasons.
BOOL coreDllMain(HINSTANCE hInstance, DWORD dwReason);
HINSTANCE getModuleInstance(void);

// Conversions of a NUL-terminated text (uCodePage 0: the ANSI code page);
// the count written with the terminator, 0 on failure.
int wideToMulti(LPSTR pszOut, LPCWSTR pszIn, int cbOut, UINT uCodePage);
int multiToWide(LPWSTR pszOut, LPCSTR pszIn, int cchOut, UINT uCodePage);

// The module's directory with its trailing backslash.
BOOL getModuleDirW(LPWSTR pszBuf, DWORD cchBuf);
BOOL getModuleDirA(LPSTR pszBuf, DWORD cbBuf);
// The module's file name with its extension, without directory.
LPCWSTR getModuleName(void);

// A REG_DWORD under HKEY_LOCAL_MACHINE\<string 1>; 0 when anything is missing or of another type.
DWORD readSettingDword(LPCWSTR pszValueName);

// moduleDir + string 2 + pszExt (with its dot); FALSE when it does not fit in
// the buffer or in 259 characters.
BOOL getModelPathW(LPWSTR pszBuf, DWORD cchBuf, LPCWSTR pszExt);
BOOL getModelPathA(LPSTR pszBuf, DWORD cbBuf, LPCSTR pszExt);

// Binds <moduleDir><string 2>.fpl and its OupmFunction; each failed call tries again.
BOOL loadModelLibrary(void);
void freeModelLibrary(void);
// Binds on demand; NULL when the library cannot be bound.
HMODULE getModelLibrary(void);
// Asks id 0 (is dwFuncId supported) first; FALSE leaves pOut untouched.
BOOL callModel(DWORD dwFuncId, WORD wPrinterType, PVOID pIn, PVOID pOut);

// FALSE when all CLEANUP_SLOTS are taken.
BOOL registerCleanup(PFN_CLEANUP pfnCleanup);
// Runs the callbacks from the last slot to the first and empties the registry.
void runCleanups(void);
#ifdef KALP_KERNEL_MODE
// Empties the registry without running the callbacks.
void clearCleanups(void);
#endif

// The private heap (NULL outside attach), the log gate, and the core lock.
HANDLE getPrivateHeap(void);
DWORD getDebugLevel(void);
void enterCoreLock(void);
void leaveCoreLock(void);
