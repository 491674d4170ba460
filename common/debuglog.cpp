// Debug log: formatted with the Windows runtime's formatters into one fixed
// line, appended to <temp>\<module file name>.log opened for every line.
#include "common/debuglog.h"

#include <string.h>

#include "common/coremain.h"

static const CHAR* const kLevelNames[] = {"NONE", "INFO", "NOTICE", "WARN", "ERROR", "ASSERT"};
static const CHAR kLevelFormat[] = "QVPS[%s]: ";
static const CHAR kSourceFormat[] = "%s(%d): ";
static const CHAR kFunctionFormat[] = "%s: ";
static const CHAR kTimeFormat[] = "%04d/%02d/%02d %02d:%02d:%02d ";
static const CHAR kLineEnd[] = "\r\n";
static const WCHAR kLogExtension[] = u".log";

#define LOG_BUFFER_BYTES (LOG_LINE_CHARS + 1)

LPCSTR debugLevelName(int iLevel) {
  if (iLevel < DBG_NONE || iLevel > DBG_ASSERT) return NULL;
  return kLevelNames[iLevel];
}

// Appends a formatted part into what is left of a LOG_BUFFER_BYTES line.
static void appendPart(LPSTR pszLine, LPCSTR pszFormat, ...) {
  size_t cchUsed = strlen(pszLine);
  if (cchUsed >= LOG_LINE_CHARS) return;
  va_list args;
  va_start(args, pszFormat);
  _vsnprintf(pszLine + cchUsed, LOG_BUFFER_BYTES - cchUsed, pszFormat, args);
  va_end(args);
}

static LPCSTR afterLastBackslash(LPCSTR pszPath) {
  LPCSTR pszSlash = strrchr(pszPath, '\\');
  return pszSlash != NULL ? pszSlash + 1 : pszPath;
}

int debugLog(int iLevel, LPCSTR pszFile, int iLine, LPCSTR pszFunc, LPCSTR pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  int iResult = debugLogV(iLevel, pszFile, iLine, pszFunc, pszFormat, args);
  va_end(args);
  return iResult;
}

int debugLogV(int iLevel, LPCSTR pszFile, int iLine, LPCSTR pszFunc, LPCSTR pszFormat, va_list args) {
  if (pszFormat == NULL) return -1;
#ifdef KALP_KERNEL_MODE
  // The kernel-mode build writes no log.
  (void)iLevel, (void)pszFile, (void)iLine, (void)pszFunc, (void)args;
  return 0;
#endif
  DWORD dwGate = getDebugLevel();
  if (dwGate == 0 || iLevel < (int)dwGate) return 0;
  LPCSTR pszLevel = debugLevelName(iLevel);
  CHAR szPrefix[LOG_BUFFER_BYTES];
  szPrefix[0] = '\0';
  appendPart(szPrefix, kLevelFormat, pszLevel != NULL ? pszLevel : "");
  if (pszFile != NULL && pszFile[0] != '\0') appendPart(szPrefix, kSourceFormat, afterLastBackslash(pszFile), iLine);
  if (pszFunc != NULL && pszFunc[0] != '\0') appendPart(szPrefix, kFunctionFormat, pszFunc);
  return formatLogMessage(szPrefix, pszFormat, args);
}

int formatLogMessage(LPCSTR pszPrefix, LPCSTR pszFormat, va_list args) {
  CHAR szLine[LOG_BUFFER_BYTES];
  lstrcpynA(szLine, pszPrefix != NULL ? pszPrefix : "", LOG_BUFFER_BYTES);
  size_t cchUsed = strlen(szLine);
  if (cchUsed < LOG_LINE_CHARS && pszFormat != NULL) {
    _vsnprintf(szLine + cchUsed, LOG_BUFFER_BYTES - cchUsed, pszFormat, args);
  }
  szLine[LOG_LINE_CHARS] = '\0';
  appendLogLine(szLine);
  return 0;
}

// <temp>\<module file name>.log; FALSE when any part is unavailable or too long.
static BOOL buildLogPath(LPWSTR pszPath) {
  DWORD cchTemp = GetTempPathW(MAX_PATH, pszPath);
  if (cchTemp == 0 || cchTemp >= MAX_PATH) return FALSE;
  LPCWSTR pszName = getModuleName();
  if (pszName == NULL || pszName[0] == u'\0') return FALSE;
  if (cchTemp + (DWORD)lstrlenW(pszName) + (DWORD)lstrlenW(kLogExtension) >= MAX_PATH) return FALSE;
  lstrcatW(pszPath, pszName);
  lstrcatW(pszPath, kLogExtension);
  return TRUE;
}

// Only a regular file of its own is written: a directory, a link planted at
// the name or a file with a second name elsewhere (a hard link) is refused.
static HANDLE openLogFile(LPCWSTR pszPath) {
  DWORD dwAttributes = GetFileAttributesW(pszPath);
  if (dwAttributes != INVALID_FILE_ATTRIBUTES &&
      (dwAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    return INVALID_HANDLE_VALUE;
  }
  HANDLE hFile = CreateFileW(pszPath, GENERIC_WRITE, 0, NULL, OPEN_ALWAYS, FILE_FLAG_OPEN_REPARSE_POINT, NULL);
  if (hFile == INVALID_HANDLE_VALUE) return hFile;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(hFile, &info) || info.nNumberOfLinks != 1) {
    CloseHandle(hFile);
    return INVALID_HANDLE_VALUE;
  }
  return hFile;
}

static void writeAll(HANDLE hFile, LPCSTR pszText, DWORD cbText) {
  DWORD cbWritten = 0;
  if (cbText != 0) WriteFile(hFile, pszText, cbText, &cbWritten, NULL);
}

void appendLogLine(LPCSTR pszText) {
  if (pszText == NULL) return;
  SYSTEMTIME st;
  GetLocalTime(&st);
  CHAR szTime[32];
  _snprintf(szTime, sizeof(szTime), kTimeFormat, st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);

  WCHAR szPath[MAX_PATH];
  if (!buildLogPath(szPath)) return;
  HANDLE hFile = openLogFile(szPath);
  if (hFile == INVALID_HANDLE_VALUE) return;

  DWORD cbText = (DWORD)strlen(pszText);
  if (cbText != 0 && pszText[cbText - 1] == '\n') --cbText;
  SetFilePointer(hFile, 0, NULL, FILE_END);
  writeAll(hFile, szTime, (DWORD)strlen(szTime));
  writeAll(hFile, pszText, cbText);
  writeAll(hFile, kLineEnd, sizeof(kLineEnd) - 1);
  CloseHandle(hFile);
}
