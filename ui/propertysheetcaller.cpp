// The sheet's title walk and the titles it is compared with.
#include "ui/propertysheetcaller.h"

#include <printoem.h>

#include "common/coremain.h"
#include "common/debuglog.h"

static const CHAR kDbgSource[] = "propertysheetcaller";

static const WCHAR kPrintUiFile[] = u"printui.dll";
static const WCHAR kShellBaseName[] = u"SHELL32";
static const WCHAR kDesktopKey[] = u"Control Panel\\Desktop";
static const WCHAR kUiLanguageValue[] = u"MultiUILanguageID";
static const WCHAR kFallbackFormat[] = u"%s\\MUI\\Fallback\\%04x\\%s.mui";
static const WCHAR kSystemFormat[] = u"%s\\%s";

static const CHAR kMsgBadLanguage[] = "MultiUILanguageID is no hexadecimal language id: no multilingual file";
static const CHAR kMsgNoPrintUi[] = "The print dialog library cannot be loaded. error=[%u]";
static const CHAR kMsgCaller[] = "Property sheet caller=[%u]";

// The printing-preferences titles of the systems' languages, searched in order.
static const WCHAR* const kBuiltInTitles[] = {
    u"印刷設定",
    u"Printing Preferences",
    u"打印首选项",
    u"列印喜好設定",
    u"인쇄 기본 설정",
    u"Voorkeursinstellingen",
    u"Options d'impression",
    u"Druckeinstellungen",
    u"Preferenze stampa",
    u"Preferências de impressão",
    u"Preferencias de impresión",
    u"utskriftsinställningar",
    u"Utskriftsinnstillinger",
    u"Udskriftsindstillinger",
    u"Tulostusmääritykset",
    u"Настройка печати",
    u"Preferencje drukowania",
    u"nyomtatási beállításai",
    u"Preferinţe imprimare",
    u"Předvolby tisku",
    u"Προτιμήσεις εκτύπωσης",
    u"Yazdırma Tercihleri",
    u"تفضيلات الطباعة",
    u"העדפות הדפסה",
    u"Nyomtatási beállítások",
    u"\u200F\u200Fانخفاض مسحوق الحبر",
    u"Préférences de l'impression",
    u"Utskriftsinställningar för",
    u"utskriftsinnstillinger",
    u"Настройки друку",
    NULL,
};

// Language ids are at most 0xFFFF; the text may carry leading zeros.
#define LANGUAGE_TEXT_CHARS 8
#define LANGUAGE_ID_MAX 0xFFFF
// Owner chains cannot loop on Windows; the bound keeps a damaged one from hanging the sheet.
#define WINDOW_CHAIN_MAX 1024

// Counts occurrences that do not overlap: "aa" is found twice in "aaaa" and once in "aaa". The
// pattern must not be empty, since the search would then never advance; matchesSheetTitle rules
// that out beforehand.
static DWORD countOccurrences(LPCWSTR pszPattern, LPCWSTR pszText) {
  if (pszText == NULL) return 0;
  const size_t cchPattern = wcslen(pszPattern);
  DWORD dwCount = 0;
  for (LPCWSTR psz = wcsstr(pszText, pszPattern); psz != NULL; psz = wcsstr(psz + cchPattern, pszPattern)) ++dwCount;
  return dwCount;
}

// The pattern must occur more often in the title than in the printer's name, because the title can
// contain that name. For a printer called "Printing Preferences", a title with the phrase once
// gives 1 > 1 and fails, while one with it twice gives 2 > 1 and matches. A NULL name counts as 0.
BOOL matchesSheetTitle(LPCWSTR pszPattern, LPCWSTR pszTitle, LPCWSTR pszPrinterName) {
  if (pszPattern == NULL || pszPattern[0] == 0 || pszTitle == NULL) return FALSE;
  return countOccurrences(pszPattern, pszTitle) > countOccurrences(pszPattern, pszPrinterName);
}

static int hexDigit(WCHAR ch) {
  if (ch >= u'0' && ch <= u'9') return ch - u'0';
  if (ch >= u'a' && ch <= u'f') return ch - u'a' + 10;
  if (ch >= u'A' && ch <= u'F') return ch - u'A' + 10;
  return -1;
}

// Hexadecimal digits only, 1 to LANGUAGE_TEXT_CHARS of them, at most LANGUAGE_ID_MAX.
static BOOL parseLanguageId(LPCWSTR pszText, DWORD cchText, WORD* pwLanguage) {
  DWORD dwValue = 0;
  DWORD cchDigits = 0;
  while (cchDigits < cchText && pszText[cchDigits] != 0) {
    const int iDigit = hexDigit(pszText[cchDigits]);
    // The length is tested before the digit is added, so at most eight digits enter dwValue and 32
    // bits cannot overflow. "0411" runs through 0, 4, 65 and 1041, while "0x0411" stops at the x.
    if (iDigit < 0 || cchDigits == LANGUAGE_TEXT_CHARS) return FALSE;
    dwValue = dwValue * 16 + (DWORD)iDigit;
    ++cchDigits;
  }
  if (cchDigits == 0 || dwValue > LANGUAGE_ID_MAX) return FALSE;
  *pwLanguage = (WORD)dwValue;
  return TRUE;
}

// FALSE when the user has no language id, or one that is not valid (logged).
static BOOL readUiLanguage(WORD* pwLanguage) {
  HKEY hKey = NULL;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS) return FALSE;
  WCHAR szText[LANGUAGE_TEXT_CHARS + 1] = {};
  DWORD dwType = 0;
  // The size goes in as the buffer's bytes and comes back as the bytes stored. It bounds the
  // parser, as registry text need not end in a zero; a longer value fails the query and is logged.
  DWORD cbText = sizeof(szText);
  const LSTATUS lStatus = RegQueryValueExW(hKey, kUiLanguageValue, NULL, &dwType, (LPBYTE)szText, &cbText);
  RegCloseKey(hKey);
  // Having no such value is an ordinary case and is not logged, unlike a wrong type or unusable
  // text.
  if (lStatus == ERROR_FILE_NOT_FOUND) return FALSE;
  if (lStatus != ERROR_SUCCESS || dwType != REG_SZ ||
      !parseLanguageId(szText, cbText / sizeof(WCHAR), pwLanguage)) {
    DBGLOG(DBG_WARN, kMsgBadLanguage);
    return FALSE;
  }
  return TRUE;
}

// Chooses between two places. With a language ID of 0x0411 and C:\Windows the path is
// C:\Windows\MUI\Fallback\0411\printui.dll.mui; without one it is printui.dll in the system
// directory.
static BOOL getPrintUiPath(LPWSTR pszPath, DWORD cchPath) {
  WCHAR szDir[MAX_PATH] = {};
  WORD wLanguage = 0;
  const BOOL bFallback = readUiLanguage(&wLanguage);
  const UINT cchDir = bFallback ? GetWindowsDirectoryW(szDir, MAX_PATH) : GetSystemDirectoryW(szDir, MAX_PATH);
  // These functions return 0 on failure and the required size when the buffer is too small, so
  // both ends are refused.
  if (cchDir == 0 || cchDir >= MAX_PATH) return FALSE;
  const int iWritten = bFallback ? _snwprintf(pszPath, cchPath, kFallbackFormat, szDir, wLanguage, kPrintUiFile)
                                 : _snwprintf(pszPath, cchPath, kSystemFormat, szDir, kPrintUiFile);
  return iWritten > 0;
}

BOOL getPrintUiTitle(LPWSTR pszBuf, DWORD cchBuf) {
  WCHAR szPath[MAX_PATH] = {};
  if (pszBuf == NULL || cchBuf == 0 || !getPrintUiPath(szPath, MAX_PATH)) return FALSE;
  // Read for its strings only: the library's code never runs in the plug-in.
  HMODULE hLibrary = LoadLibraryExW(szPath, NULL, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (hLibrary == NULL) {
    DBGLOG(DBG_WARN, kMsgNoPrintUi, (unsigned)GetLastError());
    return FALSE;
  }
  // Starts out empty, so a library without the string still returns TRUE with an empty title,
  // which matchesSheetTitle then rejects as a pattern.
  WCHAR szTitle[SHEET_TITLE_CHARS] = {};
  LoadStringW(hLibrary, IDS_PRINTUI_SHEET_TITLE, szTitle, SHEET_TITLE_CHARS);
  // lstrcpynW counts the terminating zero, so a longer title is cut to fit the smaller of the two
  // sizes.
  lstrcpynW(pszBuf, szTitle, (int)(cchBuf < SHEET_TITLE_CHARS ? cchBuf : SHEET_TITLE_CHARS));
  FreeLibrary(hLibrary);
  return TRUE;
}

// The title is the text of the last window of the chain that has a parent
// (GetParent: a child's parent, a pop-up's owner); the top window has none.
static void walkToTop(HWND hWnd, HWND* phTitle, HWND* phTop) {
  // For a chain A, B, C in which C has no parent, the steps give title A and top B, then title B
  // and top C. A window without a parent is both title and top.
  HWND hTitle = hWnd;
  HWND hTop = hWnd;
  HWND hParent = GetParent(hWnd);
  for (DWORD dwStep = 0; hParent != NULL && dwStep < WINDOW_CHAIN_MAX; ++dwStep) {
    hTitle = hTop;
    hTop = hParent;
    hParent = GetParent(hParent);
  }
  *phTitle = hTitle;
  *phTop = hTop;
}

// Before 5.1 only the shell's own windows open the printing preferences.
static BOOL isShellWindow(HWND hWnd) {
  HMODULE hInstance = (HMODULE)GetWindowLongPtrW(hWnd, GWLP_HINSTANCE);
  WCHAR szPath[MAX_PATH] = {};
  if (hInstance == NULL) return FALSE;
  const DWORD cchPath = GetModuleFileNameW(hInstance, szPath, MAX_PATH);
  // A full buffer means that the path was cut off, so its base name cannot be relied on.
  if (cchPath == 0 || cchPath >= MAX_PATH) return FALSE;
  WCHAR szName[MAX_PATH] = {};
  _wsplitpath(szPath, NULL, NULL, szName, NULL);
  // Directory and extension are already stripped, so only the base name counts, and its case must
  // match.
  return wcscmp(szName, kShellBaseName) == 0;
}

static BOOL matchesModelTitle(LPCWSTR pszTitle, LPCWSTR pszPrinterName) {
  WCHAR szPattern[SHEET_TITLE_CHARS] = {};
  HMODULE hModel = getModelLibrary();
  // With no model library or no such string the pattern stays empty and cannot match.
  if (hModel != NULL) LoadStringW(hModel, IDS_MODEL_SHEET_TITLE, szPattern, SHEET_TITLE_CHARS);
  return matchesSheetTitle(szPattern, pszTitle, pszPrinterName);
}

static BOOL matchesBuiltInTitle(LPCWSTR pszTitle, LPCWSTR pszPrinterName) {
  // The walk ends at the NULL entry, which must remain the last one when titles are added.
  for (const WCHAR* const* ppszPattern = kBuiltInTitles; *ppszPattern != NULL; ++ppszPattern) {
    if (matchesSheetTitle(*ppszPattern, pszTitle, pszPrinterName)) return TRUE;
  }
  return FALSE;
}

static BOOL matchesPrintUiTitle(LPCWSTR pszTitle, LPCWSTR pszPrinterName) {
  WCHAR szPattern[SHEET_TITLE_CHARS] = {};
  return getPrintUiTitle(szPattern, SHEET_TITLE_CHARS) && matchesSheetTitle(szPattern, pszTitle, pszPrinterName);
}

// The first match wins, so a title that fits several sources is reported as the earliest. The
// system's title comes last, and the registry and the print dialog library are read only when the
// other two fail. A title that fits none means the printer's defaults.
static WORD callerOfTitle(LPCWSTR pszTitle, LPCWSTR pszPrinterName) {
  if (matchesModelTitle(pszTitle, pszPrinterName)) return PSCALLER_MODEL_TITLE;
  if (matchesBuiltInTitle(pszTitle, pszPrinterName)) return PSCALLER_BUILTIN_TITLE;
  if (matchesPrintUiTitle(pszTitle, pszPrinterName)) return PSCALLER_SYSTEM_TITLE;
  return PSCALLER_PRINTER_DEFAULTS;
}

// First finds out whether the caller can be told at all, then compares titles. PSCALLER_UNDECIDED
// means that no title was examined, which differs from PSCALLER_PRINTER_DEFAULTS, where none
// matched.
WORD getPropertySheetCaller(HWND hWnd, LPCWSTR pszPrinterName, BOOL bXPOrLater, DWORD dwSheetFlags) {
  if (hWnd == NULL || !IsWindow(hWnd)) return PSCALLER_UNDECIDED;
  HWND hTitle = NULL;
  HWND hTop = NULL;
  walkToTop(hWnd, &hTitle, &hTop);
  // From XP on the sheet's flags decide; on earlier systems it is the module that owns the top
  // window.
  const BOOL bCanTell = bXPOrLater ? (dwSheetFlags & DM_USER_DEFAULT) != 0 : isShellWindow(hTop);
  if (!bCanTell) return PSCALLER_UNDECIDED;
  WCHAR szTitle[SHEET_TITLE_CHARS] = {};
  // If the text cannot be read, szTitle stays empty, matches no pattern and leads to
  // PSCALLER_PRINTER_DEFAULTS.
  GetWindowTextW(hTitle, szTitle, SHEET_TITLE_CHARS);
  const WORD wCaller = callerOfTitle(szTitle, pszPrinterName);
  DBGLOG(DBG_INFO, kMsgCaller, (unsigned)wCaller);
  return wCaller;
}
