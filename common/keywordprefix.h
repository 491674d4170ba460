// The printer description's two-letter keyword prefix and the translation
// between it and the internal prefix "QV". Translation keeps every length.
#pragma once

#include <windows.h>
#ifdef KALP_KERNEL_MODE
#include <winddi.h>
#endif

// The helper proxies build each keyword or list they send in a buffer of this size.
#define KEYWORD_TRANSLATION_BYTES 1024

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

  // Whether keywords change at all: a known prefix other than "QV".
  BOOL translates() const;

  // The keyword into pszDest (cbDest bytes), "QV" replaced by the prefix;
  // FALSE for NULL or a keyword that does not fit.
  BOOL toPpdKeyword(LPCSTR pszKeyword, LPSTR pszDest, DWORD cbDest) const;
  // Every text of a list that ends within cbList bytes and holds at most
  // STRINGLIST_BYTES, with the final terminator; *pcbOut (may be NULL) its length.
  BOOL toPpdKeywordList(LPCSTR pmszList, DWORD cbList, LPSTR pszDest, DWORD cbDest, DWORD* pcbOut) const;
  // In place: the prefix becomes "QV"; 0 when the keyword was translated.
  int toInternalKeyword(LPSTR pszKeyword) const;
  // In place within cbList bytes; a text that the end cuts is left as it is.
  void toInternalKeywordList(LPSTR pmszList, DWORD cbList) const;

  // What a helper proxy sends to the core driver: *ppszSent is the keyword
  // itself (NULL too) when nothing changes, else its translation in pszBuf.
  // FALSE: refused, nothing is to be sent.
  BOOL keywordOut(LPCSTR pszKeyword, LPSTR pszBuf, DWORD cbBuf, LPCSTR* ppszSent) const;
  // The same for a list read within cbIn; *pcbSent (may be NULL) is cbIn for
  // the list itself, else the translation's length.
  BOOL listOut(LPCSTR pmszList, DWORD cbIn, LPSTR pszBuf, DWORD cbBuf, LPCSTR* ppmszSent, DWORD* pcbSent) const;
  // The core driver's answer in place, within cbList: only after a successful call.
  void listBack(HRESULT hr, LPSTR pmszList, DWORD cbList) const;

 private:
  CHAR m_chPrefix[2];
};

// TRUE when the keyword does not begin with "QV".
BOOL isNotInternalPrefixed(LPCSTR pszKeyword);
