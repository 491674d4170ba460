// Multi-strings ("a\0b\0\0") kept in a fixed buffer: plain lists of texts and
// lists of key-value entries. Comparisons are exact, byte for byte.
#pragma once

#include <windows.h>

#define STRINGLIST_BYTES 2048

class StringList {
 public:
  StringList();
  explicit StringList(LPCSTR pszMultiSz);
  // A 32-bit value followed by a multi-string; the list takes the multi-string.
  explicit StringList(const DWORD* pRecord);
  StringList(const StringList& other);
  StringList& operator=(const StringList& other);
  virtual ~StringList();

  // The text after the cursor; NULL on the last text or an empty list.
  virtual LPCSTR next();
  // FALSE for NULL or an empty text, or when the text does not fit.
  virtual BOOL add(LPCSTR pszText);
  virtual BOOL contains(LPCSTR pszText) const;
  // FALSE for NULL or when the whole argument does not fit; an empty argument answers TRUE.
  virtual BOOL append(LPCSTR pszMultiSz);
  // The index-th text from 0; NULL outside 0..count-1.
  virtual LPCSTR at(LONG lIndex) const;

  void clear();
  void assign(LPCSTR pszMultiSz);
  LPCSTR first();
  LPCSTR find(LPCSTR pszText) const;
  LONG indexOf(LPCSTR pszText) const;
  // A pointer into the list removes the text it lies in; any other text is looked up.
  BOOL remove(LPCSTR pszText);
  // The old text as for remove; nothing changes when the new list would not fit.
  BOOL replace(LPCSTR pszOld, LPCSTR pszNew);
  // *pcbSize always receives used + 1; FALSE when pDest is NULL or too small.
  BOOL copyTo(LPSTR pDest, DWORD* pcbSize) const;

  LONG count() const { return m_lCount; }
  // Bytes before the final terminator.
  DWORD used() const { return (DWORD)(m_pszEnd - m_szBuffer); }
  LPCSTR buffer() const { return m_szBuffer; }

 protected:
  // The text that contains pszAt when it lies in the list, else NULL.
  LPSTR textAt(LPCSTR pszAt) const;
  LPSTR locate(LPCSTR pszText) const;
  // Cuts cbOld bytes at pszAt and opens cbNew in their place; the caller checked the room.
  void splice(LPSTR pszAt, DWORD cbOld, DWORD cbNew);

  CHAR m_szBuffer[STRINGLIST_BYTES];
  LONG m_lCount;
  LPSTR m_pszCursor;
  LPSTR m_pszEnd;
};

// Entries "key<sep>value" (one text each), or with a NUL separator keys and
// values as alternating texts; count holds two per entry in both forms.
class KeyValueList : public StringList {
 public:
  KeyValueList(LPCSTR pszMultiSz, CHAR chSeparator);

  LPCSTR next() override;
  BOOL add(LPCSTR pszText) override;
  BOOL contains(LPCSTR pszKey) const override;
  BOOL append(LPCSTR pszMultiSz) override;
  LPCSTR at(LONG lIndex) const override;
  // The first text, or value part behind a separator, that matches the key.
  virtual LPCSTR findKey(LPCSTR pszKey) const;

  void assign(LPCSTR pszMultiSz);
  // FALSE, with an empty list, when the texts and their terminator exceed the buffer.
  BOOL load(LPCSTR pszMultiSz);
  // NULL unless the first match is a key followed by its value.
  LPCSTR valueOf(LPCSTR pszKey) const;
  CHAR separator() const { return m_chSeparator; }

 private:
  CHAR m_chSeparator;
};

// The source with its final terminator into pDest; the position of the copy's
// final terminator, or NULL when a pointer is NULL or the source does not fit.
LPSTR copyMultiSz(LPSTR pDest, LPCSTR pSource, DWORD cbDest, DWORD* pdwCount);
// The first text equal to pszText and its index, or NULL.
LPCSTR findInMultiSz(LPCSTR pMultiSz, LPCSTR pszText, LONG* plIndex);
