// Printer description lookups: the PPD file of a printer mapped into memory,
// quoted values behind a key, the product name, and installed options from
// the "FeatureKeyword" printer data.
#pragma once

#include <windows.h>

#include "common/devmode.h"

// A file mapped whole; closed: hFile INVALID_HANDLE_VALUE, the rest NULL or 0.
struct MappedFile {
  HANDLE hFile;
  HANDLE hMapping;
  DWORD dwSize;
  LPVOID pView;
};

// Opens the file for reading (sharing reads) and maps all of it, read-only or
// copy-on-write; any failure leaves the record closed and answers FALSE.
BOOL mapFile(BOOL bWritable, MappedFile* pFile, LPCWSTR pszPath);
// Releases view, mapping and file in this order; a closed record stays closed.
void unmapFile(MappedFile* pFile);

// The printer's description file (the driver's data file) into MAX_PATH characters.
BOOL getPpdPath(HANDLE hPrinter, LPWSTR pszPath);
// The byte behind the first double quote on the line of the first occurrence
// of the key (from the second byte after it); NULL when the line or the file
// ends first. May point at the end of the mapping.
LPCSTR findPpdValue(const MappedFile* pFile, LPCSTR pszKey);
// The product name without its parentheses; *pcbLength gets its length
// whenever it is found, and it is copied with a terminator when shorter than
// the *pcbLength given.
BOOL getPpdProductName(HANDLE hPrinter, LPSTR pszBuf, DWORD* pcbLength);
// The same from the mapped bytes of a description.
BOOL readPpdProductName(const MappedFile* pFile, LPSTR pszBuf, DWORD* pcbLength);
// The option of the first "FeatureKeyword" record of the keyword, when it fits with its terminator.
BOOL getFeatureKeywordValue(HANDLE hPrinter, LPCSTR pszKeyword, LPSTR pszBuf, DWORD cbBuf);
// Whether the printer's hard disk is standard or installed; the printer type
// from the private DEVMODE when given, else from the product name.
BOOL isHardDiskInstalled(HANDLE hPrinter, const OemDevmode* pDevmode);
