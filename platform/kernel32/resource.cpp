// Resources from the table a module exports under RESOURCE_TABLE_SYMBOL.
#include "internal/ansi.h"
#include "kernel32/loader.h"

#include "machine/machine.h"
#include "internal/text.h"

#include <algorithm>
#include <vector>

using namespace platform::loader;

namespace {

constexpr WORD kLangNeutral = 0;
constexpr WORD kLangEnglish = 1033;
constexpr WORD kLangJapanese = 1041;
constexpr WORD kPrimaryLanguageMask = 0x3ff;

// The machine's user-interface language follows its code page.
WORD uiLanguage() { return sim::Machine::current().ansiCodePage() == 932 ? kLangJapanese : kLangEnglish; }

// A type or name as Windows reads it: an integer id, "#123" for id 123, or a name.
struct ResourceId {
  bool isInteger;
  WORD id;
  std::u16string_view name;
};

ResourceId idOf(LPCWSTR value) {
  if (IS_INTRESOURCE(value)) return {true, LOWORD(value), {}};
  std::u16string_view text(value);
  if (text.size() > 1 && text[0] == u'#' &&
      std::all_of(text.begin() + 1, text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
    unsigned number = 0;
    for (char16_t c : text.substr(1)) number = number * 10 + static_cast<unsigned>(c - u'0');
    return {true, static_cast<WORD>(number), {}};
  }
  return {false, 0, text};
}

bool sameId(LPCWSTR value, const ResourceId& wanted) {
  ResourceId id = idOf(value);
  if (id.isInteger != wanted.isInteger) return false;
  return id.isInteger ? id.id == wanted.id : sim::equalsNoCase(id.name, wanted.name);
}

struct Found {
  const RESOURCE_ENTRY* entry;
  DWORD error;
};

// Without an exact language: the user-interface language, neutral, English,
// the user-interface language's primary language, then any.
const RESOURCE_ENTRY* pickLanguage(const std::vector<const RESOURCE_ENTRY*>& candidates) {
  WORD ui = uiLanguage();
  for (WORD language : {ui, kLangNeutral, kLangEnglish})
    for (const RESOURCE_ENTRY* entry : candidates)
      if (entry->language == language) return entry;
  for (const RESOURCE_ENTRY* entry : candidates)
    if ((entry->language & kPrimaryLanguageMask) == (ui & kPrimaryLanguageMask)) return entry;
  return candidates.front();
}

Found findEntry(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language, bool exactLanguage) {
  std::lock_guard<std::recursive_mutex> lock(tableLock());
  const ModuleRecord* record = recordOf(module);
  if (!record) return {nullptr, ERROR_INVALID_HANDLE};
  const RESOURCE_TABLE* table = record->resources;
  if (!table || table->count == 0 || !table->entries) return {nullptr, ERROR_RESOURCE_DATA_NOT_FOUND};
  ResourceId wantedType = idOf(type);
  ResourceId wantedName = idOf(name);
  bool typeSeen = false;
  std::vector<const RESOURCE_ENTRY*> candidates;
  for (DWORD i = 0; i < table->count; ++i) {
    const RESOURCE_ENTRY& entry = table->entries[i];
    if (!sameId(entry.type, wantedType)) continue;
    typeSeen = true;
    if (sameId(entry.name, wantedName)) candidates.push_back(&entry);
  }
  if (!typeSeen) return {nullptr, ERROR_RESOURCE_TYPE_NOT_FOUND};
  if (candidates.empty()) return {nullptr, ERROR_RESOURCE_NAME_NOT_FOUND};
  if (!exactLanguage) return {pickLanguage(candidates), ERROR_SUCCESS};
  for (const RESOURCE_ENTRY* entry : candidates)
    if (entry->language == language) return {entry, ERROR_SUCCESS};
  return {nullptr, ERROR_RESOURCE_LANG_NOT_FOUND};
}

HRSRC answer(const Found& found) {
  if (!found.entry) {
    SetLastError(found.error);
    return nullptr;
  }
  return reinterpret_cast<HRSRC>(const_cast<RESOURCE_ENTRY*>(found.entry));
}

// The entry behind a handle from FindResourceW of the same module, or nullptr.
const RESOURCE_ENTRY* entryOf(HMODULE module, HRSRC resource) {
  std::lock_guard<std::recursive_mutex> lock(tableLock());
  const ModuleRecord* record = recordOf(module);
  const RESOURCE_TABLE* table = record ? record->resources : nullptr;
  if (!table || !resource) return nullptr;
  const auto* wanted = reinterpret_cast<const RESOURCE_ENTRY*>(resource);
  for (DWORD i = 0; i < table->count; ++i)
    if (&table->entries[i] == wanted) return wanted;
  return nullptr;
}

// The text of string id: RT_STRING entries hold UTF-16 without terminator.
Found findString(HINSTANCE instance, UINT id) {
  return findEntry(instance, RT_STRING, MAKEINTRESOURCEW(id), kLangNeutral, false);
}

std::u16string_view textOf(const RESOURCE_ENTRY& entry) {
  return {static_cast<const WCHAR*>(entry.data), entry.size / sizeof(WCHAR)};
}

// Whole characters only: a double-byte character or surrogate pair is never cut.
std::string ansiPrefix(std::u16string_view text, size_t maxBytes) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    size_t units = (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size()) ? 2 : 1;
    std::string piece = platform::wideToAnsi(text.substr(i, units));
    if (out.size() + piece.size() > maxBytes) break;
    out += piece;
    i += units;
  }
  return out;
}

}  // namespace

extern "C" HRSRC WINAPI FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage) {
  return guarded<HRSRC>(nullptr, [&] {
    // Neutral asks for the caller's language, with the usual fallbacks.
    return answer(findEntry(hModule, lpType, lpName, wLanguage, wLanguage != kLangNeutral));
  });
}

extern "C" HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
  return FindResourceExW(hModule, lpType, lpName, kLangNeutral);
}

extern "C" HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo) {
  const RESOURCE_ENTRY* entry = entryOf(hModule, hResInfo);
  if (!entry) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return const_cast<void*>(entry->data);
}

// Loaded resources stay where the module holds them: the handle is the data.
extern "C" LPVOID WINAPI LockResource(HGLOBAL hResData) { return hResData; }

extern "C" DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo) {
  const RESOURCE_ENTRY* entry = entryOf(hModule, hResInfo);
  if (!entry) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return entry->size;
}

// Obsolete on Windows, where it always answers FALSE.
extern "C" BOOL WINAPI FreeResource(HGLOBAL) { return FALSE; }

extern "C" int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
  return guarded<int>(0, [&]() -> int {
    if (!lpBuffer || cchBufferMax < 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    Found found = findString(hInstance, uID);
    if (!found.entry) {
      if (cchBufferMax > 0) lpBuffer[0] = 0;
      SetLastError(found.error);
      return 0;
    }
    std::u16string_view text = textOf(*found.entry);
    if (cchBufferMax == 0) {
      // The read-only text itself, not terminated.
      *reinterpret_cast<LPCWSTR*>(lpBuffer) = text.data();
      return static_cast<int>(text.size());
    }
    size_t count = std::min(text.size(), static_cast<size_t>(cchBufferMax - 1));
    std::copy_n(text.begin(), count, lpBuffer);
    lpBuffer[count] = 0;
    return static_cast<int>(count);
  });
}

extern "C" int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  return guarded<int>(0, [&]() -> int {
    if (!lpBuffer || cchBufferMax <= 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    Found found = findString(hInstance, uID);
    if (!found.entry) {
      lpBuffer[0] = 0;
      SetLastError(found.error);
      return 0;
    }
    std::string ansi = ansiPrefix(textOf(*found.entry), static_cast<size_t>(cchBufferMax - 1));
    std::copy(ansi.begin(), ansi.end(), lpBuffer);
    lpBuffer[ansi.size()] = 0;
    return static_cast<int>(ansi.size());
  });
}
