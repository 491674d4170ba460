// The printer description's two-letter keyword prefix and the translation
// between it and the internal prefix "QV". Translation keeps every length.
#pragma once

#include <windows.h>
#ifdef KALP_KERNEL_MODE
#include <winddi.h>
#endif

class KeywordPrefix {
 public:
  // Unknown prefix: keywords pass unchanged both ways.
  KeywordPrefix();
#ifdef KALP_KERNEL_MODE
  // From the data file the engine names for the device; unknown when it names none.
  explicit KeywordPrefix(HDEV hdev);
#else
  // From the data file of the printer's driver (level 2); unknown when it cannot be read.
  explicit KeywordPrefix(HANDLE hPrinter);
#endif

  // The first two characters of the file's base name, upper-cased; a name
  // shorter than that, or a path that does not convert, leaves the prefix unknown.
  BOOL setFromDataFile(LPCWSTR pszDataFile);
  BOOL isKnown() const { return m_chPrefix[0] != '\0'; }
  CHAR prefixChar(int iIndex) const { return m_chPrefix[iIndex & 1]; }

  // The keyword into pszDest (cbDest bytes), "QV" replaced by the prefix.
  BOOL toPpdKeyword(LPCSTR pszKeyword, LPSTR pszDest, DWORD cbDest) const;
  // Every text of a list of at most STRINGLIST_BYTES bytes, with the final terminator.
  BOOL toPpdKeywordList(LPCSTR pszList, LPSTR pszDest, DWORD cbDest) const;
  // In place: the prefix becomes "QV"; 0 when the keyword was translated.
  int toInternalKeyword(LPSTR pszKeyword) const;
  void toInternalKeywordList(LPSTR pszList) const;

 private:
  CHAR m_chPrefix[2];
};

// TRUE when the keyword does not begin with "QV".
BOOL isNotInternalPrefixed(LPCSTR pszKeyword);
