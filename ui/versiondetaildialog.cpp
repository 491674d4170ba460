/*
 * Lists the printer driver's files in a dialog, one line each with version, name and size. On
 * WM_INITDIALOG fillList has listDriverFiles gather the lines into one text buffer, and addLines
 * then cuts that buffer into list box entries. Lines are appended to the string already in the
 * buffer, so it must start out zeroed. A file that cannot be found or opened leaves no line.
 */
#include "ui/versiondetaildialog.h"

#include <winspool.h>
#include <winver.h>

#include "common/coremain.h"
#include "common/debuglog.h"

static const CHAR kDbgSource[] = "oumabout";

namespace {

constexpr DWORD kTextBytes = DETAIL_TEXT_CHARS * sizeof(WCHAR);
constexpr DWORD kPathChars = MAX_PATH;
constexpr DWORD kDriverInfoBytes = 8192;

LPWSTR findChar(LPWSTR pszText, WCHAR ch) {
  for (; *pszText; ++pszText)
    if (*pszText == ch) return pszText;
  return NULL;
}

LPCWSTR findLastBackslash(LPCWSTR pszText) {
  LPCWSTR pszFound = NULL;
  for (; *pszText; ++pszText)
    if (*pszText == u'\\') pszFound = pszText;
  return pszFound;
}

void fileVersionText(LPCWSTR pszPath, LPWSTR pszVersion) {
  // Emptied first, so a file without version data still gets its line, with a blank version
  // column.
  pszVersion[0] = 0;
  DWORD cbBlock = GetFileVersionInfoSizeW(pszPath, NULL);
  if (cbBlock == 0) return;
  HANDLE hHeap = GetProcessHeap();
  void* pBlock = HeapAlloc(hHeap, 0, cbBlock);
  if (!pBlock) return;
  void* pValue = NULL;
  UINT cbValue = 0;
  if (GetFileVersionInfoW(pszPath, 0, cbBlock, pBlock) && VerQueryValueW(pBlock, u"\\", &pValue, &cbValue) &&
      cbValue >= sizeof(VS_FIXEDFILEINFO)) {
    // pValue points into pBlock, so the text has to be made before the block is freed.
    const VS_FIXEDFILEINFO* pInfo = static_cast<const VS_FIXEDFILEINFO*>(pValue);
    wsprintfW(pszVersion, u"%d.%d.%d.%d", (int)HIWORD(pInfo->dwFileVersionMS), (int)LOWORD(pInfo->dwFileVersionMS),
              (int)HIWORD(pInfo->dwFileVersionLS), (int)LOWORD(pInfo->dwFileVersionLS));
  }
  HeapFree(hHeap, 0, pBlock);
}

BOOL fileSize(LPCWSTR pszPath, DWORD* pcbFile) {
  HANDLE hFile = CreateFileW(pszPath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
  if (hFile == INVALID_HANDLE_VALUE) return FALSE;
  *pcbFile = GetFileSize(hFile, NULL);
  CloseHandle(hFile);
  return *pcbFile != INVALID_FILE_SIZE;
}

// A name without a directory lives in this module's directory.
void fullPathOf(LPCWSTR pszFile, LPWSTR pszPath) {
  // Any backslash counts as a directory, and such a path is taken as it stands.
  if (findLastBackslash(pszFile)) {
    lstrcpynW(pszPath, pszFile, kPathChars);
    return;
  }
  pszPath[0] = 0;
  DWORD cch = GetModuleFileNameW(getModuleInstance(), pszPath, kPathChars);
  LPWSTR pszSlash = cch ? const_cast<LPWSTR>(findLastBackslash(pszPath)) : NULL;
  // Directory, backslash and name may come to 259 characters at most, which leaves one of the 260
  // for the terminator.
  if (!pszSlash || (DWORD)(pszSlash - pszPath) + 1 + lstrlenW(pszFile) >= kPathChars) {
    // An empty path is the failure signal: appendFileLine finds no backslash in it and adds
    // nothing.
    pszPath[0] = 0;
    return;
  }
  lstrcpyW(pszSlash + 1, pszFile);
}

void appendFileLine(LPCWSTR pszFile, LPWSTR pszText) {
  WCHAR szPath[kPathChars];
  fullPathOf(pszFile, szPath);
  LPCWSTR pszSlash = findLastBackslash(szPath);
  DWORD cbFile = 0;
  if (!pszSlash || !fileSize(szPath, &cbFile)) return;
  WCHAR szVersion[64], szLine[kPathChars + 96];
  fileVersionText(szPath, szVersion);
  wsprintfW(szLine, u"%-15s %-13s %8d\n", szVersion, pszSlash + 1, (int)cbFile);
  // The strict comparison keeps room for the terminator; a line that does not fit is dropped
  // whole.
  if (lstrlenW(pszText) + lstrlenW(szLine) < DETAIL_TEXT_CHARS) lstrcatW(pszText, szLine);
}

// Cuts the text in place by turning each newline into a terminator, so the buffer no longer holds
// one string afterwards.
void addLines(HWND hList, LPWSTR pszText) {
  LPWSTR pszLine = pszText;
  for (LPWSTR pszEnd = findChar(pszLine, u'\n'); pszEnd; pszEnd = findChar(pszLine, u'\n')) {
    *pszEnd = 0;
    // A file can be named both as a driver part and as a dependent file; searching the whole list
    // from -1 keeps the second, identical line out.
    if (SendMessageW(hList, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)pszLine) == LB_ERR)
      SendMessageW(hList, LB_ADDSTRING, 0, (LPARAM)pszLine);
    pszLine = pszEnd + 1;
  }
  SendMessageW(hList, LB_ADDSTRING, 0, (LPARAM)pszLine);
}

void fillList(HWND hDlg, POEMUIPSPARAM pParam) {
  LPWSTR pszText = static_cast<LPWSTR>(HeapAlloc(pParam->hOEMHeap, HEAP_ZERO_MEMORY, kTextBytes));
  if (!pszText) {
    DBGLOG(4, "Cannot allocate a memory. SIZE[%ld]", (long)kTextBytes);
    return;
  }
  listDriverFiles(pParam->hPrinter, pszText);
  HWND hList = GetDlgItem(hDlg, DETAIL_FILE_LIST);
  static const INT kTabStops[] = {50, 110, 140};
  SendMessageW(hList, LB_SETTABSTOPS, 3, (LPARAM)kTabStops);
  addLines(hList, pszText);
  HeapFree(pParam->hOEMHeap, 0, pszText);
  // A sheet without permission greys the caption and the list, while the button keeps working.
  BOOL bEnable = (pParam->dwFlags & DM_NOPERMISSION) == 0;
  EnableWindow(GetDlgItem(hDlg, DETAIL_CAPTION), bEnable);
  EnableWindow(hList, bEnable);
}

}  // namespace

void listDriverFiles(HANDLE hPrinter, LPWSTR pszText) {
  HANDLE hHeap = GetProcessHeap();
  BYTE* pBuffer = static_cast<BYTE*>(HeapAlloc(hHeap, HEAP_ZERO_MEMORY, kDriverInfoBytes));
  DWORD cbNeeded = 0;
  if (pBuffer && GetPrinterDriverW(hPrinter, NULL, 3, pBuffer, kDriverInfoBytes, &cbNeeded)) {
    const DRIVER_INFO_3W* pInfo = reinterpret_cast<const DRIVER_INFO_3W*>(pBuffer);
    // These pointers lead into pBuffer, which is therefore freed only after the last line is
    // appended.
    LPCWSTR kFiles[] = {pInfo->pDataFile, pInfo->pDriverPath, pInfo->pConfigFile, pInfo->pHelpFile};
    for (LPCWSTR pszFile : kFiles)
      if (pszFile && *pszFile) appendFileLine(pszFile, pszText);
    // The dependent files form one block such as "a.dll\0b.dll\0\0": each step skips a name and
    // its terminator, and an empty name ends the walk.
    for (LPCWSTR p = pInfo->pDependentFiles; p && *p; p += lstrlenW(p) + 1) appendFileLine(p, pszText);
  }
  if (pBuffer) HeapFree(hHeap, 0, pBuffer);
}

INT_PTR CALLBACK versionDetailDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) {
    fillList(hDlg, reinterpret_cast<POEMUIPSPARAM>(lParam));
    return TRUE;
  }
  // IDCANCEL also arrives for the Esc key.
  if (uMsg == WM_COMMAND && (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == DETAIL_OK)) {
    EndDialog(hDlg, (INT_PTR)wParam);
    return TRUE;
  }
  return FALSE;
}
