// How a module carries its resources here: in place of a resource section, a
// module exports one table under the agreed symbol name below, and the loader's
// FindResourceW / LoadResource / LoadStringW read it.
//
// Entries are found by type and name (integer ids by MAKEINTRESOURCEW, or
// strings, compared without case) and, where asked, language.
// String tables differ from the packed blocks of 16 strings of a Windows image:
// each string is its own RT_STRING entry named by its string id, with its UTF-16
// text (without terminator) as data and its byte count as size.
#pragma once

#include <win/types.h>

typedef struct _RESOURCE_ENTRY {
  LPCWSTR type;   // RT_xxx or a string
  LPCWSTR name;   // MAKEINTRESOURCEW(id) or a string
  WORD language;  // e.g. 1041 (Japanese), 1033 (English)
  const void* data;
  DWORD size;  // bytes
} RESOURCE_ENTRY;

typedef struct _RESOURCE_TABLE {
  DWORD count;
  const RESOURCE_ENTRY* entries;
} RESOURCE_TABLE;

// Exports by ordinal: a module that has them exports this table too, ended by
// an entry with ordinal 0. GetProcAddress(h, MAKEINTRESOURCEA(n)) looks n up here.
typedef struct _ORDINAL_ENTRY {
  WORD ordinal;
  const char* name;
} ORDINAL_ENTRY;

#define RESOURCE_TABLE_SYMBOL "KalpResourceTable"
#define ORDINAL_TABLE_SYMBOL "KalpOrdinalTable"

// Exports a function or table. Exported data that is not const is declared
// with it first and defined without it: an initialised extern "C" object warns.
#define KALP_EXPORT extern "C" __attribute__((visibility("default")))

// A string-table row of a module's table; text is a literal or WCHAR array.
#define STRING_RESOURCE(id, lang, text) \
  { RT_STRING_ID, (LPCWSTR)(ULONG_PTR)(WORD)(id), (lang), (text), (DWORD)(sizeof(text) - sizeof(WCHAR)) }
#define RT_STRING_ID ((LPCWSTR)(ULONG_PTR)6)
