// Module context: one per module, set at attach and torn down at detach.
#include "common/coremain.h"

#include <locale.h>

#include "common/debuglog.h"
#include "common/memory.h"
#include "common/modelquery.h"

static const CHAR kDbgSource[] = "coremain";

static const CHAR kMsgCannotLoadModel[] = "Cannot load the Printer DLL [name = %S, err = %d].";
static const CHAR kModelEntryName[] = "OupmFunction";
static const WCHAR kModelExtension[] = u".fpl";
static const WCHAR kValueDebugLevel[] = u"DebugLevel";
static const WCHAR kValueMaxHeapSize[] = u"MaxHeapSize";

#define INITIAL_HEAP_SIZE 0x10000
#define SETTINGS_KEY_CHARS 256

struct ModuleContext {
  HINSTANCE hInstance;
  DWORD dwDebugLevel;
  WCHAR szModuleDir[MAX_PATH];
  WCHAR szModuleFileName[MODULE_FILENAME_CHARS];
  DWORD dwCleanupCount;
  PFN_CLEANUP pfnCleanupSlots[CLEANUP_SLOTS];
  HANDLE hPrivateHeap;
  HMODULE hModelLibrary;
  PFN_OUPMFUNCTION pfnModelEntry;
  CRITICAL_SECTION csCore;
  BOOL bLockReady;
};

static ModuleContext g_context;

// Splits a full module path into directory (with its backslash) and file name.
static BOOL splitModulePath(LPCWSTR pszPath) {
  int cchPath = lstrlenW(pszPath);
  int iSlash = cchPath - 1;
  while (iSlash >= 0 && pszPath[iSlash] != u'\\') --iSlash;
  if (iSlash < 0) return FALSE;
  int cchName = cchPath - iSlash - 1;
  if (cchName == 0 || cchName >= MODULE_FILENAME_CHARS) return FALSE;
  lstrcpynW(g_context.szModuleDir, pszPath, iSlash + 2);
  lstrcpynW(g_context.szModuleFileName, pszPath + iSlash + 1, MODULE_FILENAME_CHARS);
  return TRUE;
}

BOOL coreAttach(HINSTANCE hInstance) {
  g_context.hInstance = hInstance;
  initMemory();
  InitializeCriticalSection(&g_context.csCore);
  g_context.bLockReady = TRUE;
  g_context.hPrivateHeap = HeapCreate(0, INITIAL_HEAP_SIZE, readSettingDword(kValueMaxHeapSize));

  WCHAR szPath[MAX_PATH];
  DWORD cchPath = GetModuleFileNameW(hInstance, szPath, MAX_PATH);
  BOOL bNameOk = cchPath != 0 && cchPath < MAX_PATH && splitModulePath(szPath);
  if (g_context.hPrivateHeap == NULL || !bNameOk) {
    coreShutdown();
    return FALSE;
  }
  // The runtime's multibyte conversions follow the system's ANSI code page from here on.
  _wsetlocale(LC_CTYPE, u"");
  DWORD dwLevel = readSettingDword(kValueDebugLevel);
  g_context.dwDebugLevel = (dwLevel >= DBG_INFO && dwLevel <= DBG_ASSERT) ? dwLevel : 0;
  return TRUE;
}

void coreShutdown(void) {
  runCleanups();
  termMemory();
  freeModelLibrary();
  if (g_context.bLockReady) {
    EnterCriticalSection(&g_context.csCore);
    if (g_context.hPrivateHeap != NULL && g_context.hPrivateHeap != GetProcessHeap()) {
      HeapDestroy(g_context.hPrivateHeap);
    }
    g_context.hPrivateHeap = NULL;
    LeaveCriticalSection(&g_context.csCore);
    DeleteCriticalSection(&g_context.csCore);
    g_context.bLockReady = FALSE;
  }
  g_context.dwDebugLevel = 0;
  g_context.szModuleDir[0] = u'\0';
  g_context.szModuleFileName[0] = u'\0';
}

HINSTANCE getModuleInstance(void) { return g_context.hInstance; }

HANDLE getPrivateHeap(void) { return g_context.hPrivateHeap; }

DWORD getDebugLevel(void) { return g_context.dwDebugLevel; }

LPCWSTR getModuleName(void) { return g_context.szModuleFileName; }

// The kernel-mode build never attaches the core, so it has no lock to take.
void enterCoreLock(void) {
#ifndef KALP_KERNEL_MODE
  if (g_context.bLockReady) EnterCriticalSection(&g_context.csCore);
#endif
}

void leaveCoreLock(void) {
#ifndef KALP_KERNEL_MODE
  if (g_context.bLockReady) LeaveCriticalSection(&g_context.csCore);
#endif
}

int wideToMulti(LPSTR pszOut, LPCWSTR pszIn, int cbOut, UINT uCodePage) {
  if (pszOut == NULL || pszIn == NULL) return 0;
  return WideCharToMultiByte(uCodePage != 0 ? uCodePage : CP_ACP, 0, pszIn, -1, pszOut, cbOut, NULL, NULL);
}

int multiToWide(LPWSTR pszOut, LPCSTR pszIn, int cchOut, UINT uCodePage) {
  if (pszOut == NULL || pszIn == NULL) return 0;
  return MultiByteToWideChar(uCodePage != 0 ? uCodePage : CP_ACP, 0, pszIn, -1, pszOut, cchOut);
}

BOOL getModuleDirW(LPWSTR pszBuf, DWORD cchBuf) {
  if (pszBuf == NULL || cchBuf <= (DWORD)lstrlenW(g_context.szModuleDir)) return FALSE;
  lstrcpyW(pszBuf, g_context.szModuleDir);
  return TRUE;
}

BOOL getModuleDirA(LPSTR pszBuf, DWORD cbBuf) {
  if (pszBuf == NULL) return FALSE;
  CHAR szDir[MAX_PATH * 2];
  int cbDir = wideToMulti(szDir, g_context.szModuleDir, sizeof(szDir), CP_ACP);
  if (cbDir == 0 || (DWORD)cbDir >= cbBuf) return FALSE;
  lstrcpyA(pszBuf, szDir);
  return TRUE;
}

DWORD readSettingDword(LPCWSTR pszValueName) {
  WCHAR szKey[SETTINGS_KEY_CHARS];
  if (LoadStringW(g_context.hInstance, IDS_SETTINGS_KEY, szKey, SETTINGS_KEY_CHARS) <= 0) return 0;
  HKEY hKey = NULL;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, szKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return 0;
  DWORD dwType = REG_NONE;
  DWORD dwValue = 0;
  DWORD cbValue = sizeof(dwValue);
  LSTATUS lResult = RegQueryValueExW(hKey, pszValueName, NULL, &dwType, (LPBYTE)&dwValue, &cbValue);
  RegCloseKey(hKey);
  if (lResult != ERROR_SUCCESS || dwType != REG_DWORD || cbValue != sizeof(dwValue)) return 0;
  return dwValue;
}

// moduleDir + string 2, at most MAX_PATH - 1 characters.
static BOOL buildModelBase(LPWSTR pszBase) {
  WCHAR szName[MODULE_FILENAME_CHARS];
  if (LoadStringW(g_context.hInstance, IDS_MODEL_BASENAME, szName, MODULE_FILENAME_CHARS) <= 0) return FALSE;
  if (lstrlenW(g_context.szModuleDir) + lstrlenW(szName) >= MAX_PATH) return FALSE;
  lstrcpyW(pszBase, g_context.szModuleDir);
  lstrcatW(pszBase, szName);
  return TRUE;
}

BOOL getModelPathW(LPWSTR pszBuf, DWORD cchBuf, LPCWSTR pszExt) {
  if (pszBuf == NULL || pszExt == NULL) return FALSE;
  WCHAR szPath[MAX_PATH];
  if (!buildModelBase(szPath)) return FALSE;
  DWORD cchPath = (DWORD)lstrlenW(szPath) + (DWORD)lstrlenW(pszExt);
  if (cchPath >= MAX_PATH || cchPath >= cchBuf) return FALSE;
  lstrcpyW(pszBuf, szPath);
  lstrcatW(pszBuf, pszExt);
  return TRUE;
}

BOOL getModelPathA(LPSTR pszBuf, DWORD cbBuf, LPCSTR pszExt) {
  if (pszBuf == NULL || pszExt == NULL) return FALSE;
  WCHAR szBase[MAX_PATH];
  if (!buildModelBase(szBase)) return FALSE;
  CHAR szPath[MAX_PATH * 2];
  int cbBase = wideToMulti(szPath, szBase, sizeof(szPath), CP_ACP);
  if (cbBase == 0) return FALSE;
  DWORD cchPath = (DWORD)(cbBase - 1) + (DWORD)lstrlenA(pszExt);
  if (cchPath >= MAX_PATH || cchPath >= cbBuf) return FALSE;
  lstrcpyA(pszBuf, szPath);
  lstrcatA(pszBuf, pszExt);
  return TRUE;
}

BOOL loadModelLibrary(void) {
  if (g_context.hModelLibrary != NULL && g_context.pfnModelEntry != NULL) return TRUE;
  WCHAR szPath[MAX_PATH];
  if (!getModelPathW(szPath, MAX_PATH, kModelExtension)) return FALSE;
  // A library held from an attempt that found no entry point is loaded afresh.
  freeModelLibrary();
  HMODULE hLibrary = LoadLibraryW(szPath);
  if (hLibrary == NULL) {
    DBGLOG(DBG_ERROR, kMsgCannotLoadModel, szPath, (int)GetLastError());
    return FALSE;
  }
  g_context.hModelLibrary = hLibrary;
  // Through void (*)(void), the generic function pointer type, to the entry's own type.
  g_context.pfnModelEntry = (PFN_OUPMFUNCTION)(void (*)(void))GetProcAddress(hLibrary, kModelEntryName);
  return g_context.pfnModelEntry != NULL;
}

void freeModelLibrary(void) {
  HMODULE hLibrary = g_context.hModelLibrary;
  g_context.pfnModelEntry = NULL;
  g_context.hModelLibrary = NULL;
  if (hLibrary != NULL) FreeLibrary(hLibrary);
}

HMODULE getModelLibrary(void) { return loadModelLibrary() ? g_context.hModelLibrary : NULL; }

BOOL callModel(DWORD dwFuncId, WORD wPrinterType, PVOID pIn, PVOID pOut) {
  if (!loadModelLibrary()) return FALSE;
  PFN_OUPMFUNCTION pfnEntry = g_context.pfnModelEntry;
  DWORD dwSupported = 0;
  pfnEntry(OUPF_FUNCID_ISSUPPORTFUNC, wPrinterType, (PVOID)(ULONG_PTR)dwFuncId, &dwSupported);
  if (dwSupported == 0) return FALSE;
  pfnEntry(dwFuncId, wPrinterType, pIn, pOut);
  return TRUE;
}

BOOL coreDllMain(HINSTANCE hInstance, DWORD dwReason) {
  switch (dwReason) {
    case DLL_PROCESS_ATTACH:
      return coreAttach(hInstance);
    case DLL_PROCESS_DETACH:
      coreShutdown();
      return TRUE;
    default:
      return TRUE;
  }
}

BOOL registerCleanup(PFN_CLEANUP pfnCleanup) {
  BOOL bStored = FALSE;
  enterCoreLock();
  if (g_context.dwCleanupCount < CLEANUP_SLOTS) {
    g_context.pfnCleanupSlots[g_context.dwCleanupCount++] = pfnCleanup;
    bStored = TRUE;
  }
  leaveCoreLock();
  return bStored;
}

void runCleanups(void) {
  for (int iSlot = CLEANUP_SLOTS - 1; iSlot >= 0; --iSlot) {
    PFN_CLEANUP pfnCleanup = g_context.pfnCleanupSlots[iSlot];
    if (pfnCleanup != NULL) {
      pfnCleanup();
      g_context.pfnCleanupSlots[iSlot] = NULL;
    }
  }
  g_context.dwCleanupCount = 0;
}

#ifdef KALP_KERNEL_MODE
void clearCleanups(void) {
  for (int iSlot = 0; iSlot < CLEANUP_SLOTS; ++iSlot) g_context.pfnCleanupSlots[iSlot] = NULL;
  g_context.dwCleanupCount = 0;
}
#endif
