// version.dll: a file's version resource read through the loader (the file is
// mapped as data, so no code of it runs), and the tree inside it walked by path.
#include <windows.h>
#include <winver.h>

#include <cstring>

namespace {

constexpr DWORD kHeaderBytes = 6;

DWORD alignUp(DWORD offset) { return (offset + 3) & ~3u; }

// One node of the tree: its extent, key and value inside the block.
struct Node {
  const BYTE* base;
  DWORD length;
  DWORD valueLength;
  DWORD type;
  const char16_t* key;
  DWORD valueOffset;
  DWORD childrenOffset;
};

WORD wordAt(const BYTE* p) { return (WORD)(p[0] | (p[1] << 8)); }

// The node at the start of base, with at most limit bytes; false when damaged.
bool readNode(const BYTE* base, DWORD limit, Node* node) {
  if (limit < kHeaderBytes) return false;
  node->base = base;
  node->length = wordAt(base);
  node->valueLength = wordAt(base + 2);
  node->type = wordAt(base + 4);
  if (node->length < kHeaderBytes || node->length > limit) return false;
  DWORD at = kHeaderBytes;
  node->key = reinterpret_cast<const char16_t*>(base + at);
  for (;; at += 2) {
    if (at + 2 > node->length) return false;
    if (wordAt(base + at) == 0) break;
  }
  node->valueOffset = alignUp(at + 2);
  DWORD valueBytes = node->type == 1 ? node->valueLength * 2 : node->valueLength;
  if (node->valueOffset + valueBytes > node->length) return false;
  node->childrenOffset = alignUp(node->valueOffset + valueBytes);
  return true;
}

bool keyIs(const char16_t* key, const WCHAR* name, size_t cch) {
  for (size_t i = 0; i < cch; ++i) {
    if (key[i] == 0) return false;
    WCHAR a = key[i], b = name[i];
    if (a >= u'A' && a <= u'Z') a = (WCHAR)(a + 32);
    if (b >= u'A' && b <= u'Z') b = (WCHAR)(b + 32);
    if (a != b) return false;
  }
  return key[cch] == 0;
}

// The child of parent whose key is the cch characters at name.
bool findChild(const Node& parent, const WCHAR* name, size_t cch, Node* child) {
  for (DWORD at = parent.childrenOffset; at + kHeaderBytes <= parent.length;) {
    if (!readNode(parent.base + at, parent.length - at, child)) return false;
    if (keyIs(child->key, name, cch)) return true;
    at = alignUp(at + child->length);
  }
  return false;
}

HMODULE openAsData(LPCWSTR path) {
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

// The resource's bytes and size while module stays loaded; nullptr without one.
const void* versionResource(HMODULE module, DWORD* size) {
  HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), RT_VERSION);
  const void* data = resource ? LockResource(LoadResource(module, resource)) : nullptr;
  *size = data ? SizeofResource(module, resource) : 0;
  if (!data || *size < kHeaderBytes) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  return data;
}

}  // namespace

extern "C" DWORD WINAPI GetFileVersionInfoSizeW(LPCWSTR lptstrFilename, LPDWORD lpdwHandle) {
  if (lpdwHandle) *lpdwHandle = 0;
  HMODULE module = openAsData(lptstrFilename);
  if (!module) return 0;
  DWORD size = 0;
  versionResource(module, &size);
  FreeLibrary(module);
  return size;
}

extern "C" BOOL WINAPI GetFileVersionInfoW(LPCWSTR lptstrFilename, DWORD, DWORD dwLen, LPVOID lpData) {
  if (!lpData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  HMODULE module = openAsData(lptstrFilename);
  if (!module) return FALSE;
  DWORD size = 0;
  const void* data = versionResource(module, &size);
  if (data) std::memcpy(lpData, data, size < dwLen ? size : dwLen);
  FreeLibrary(module);
  if (data && size > dwLen) SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return data && size <= dwLen ? TRUE : FALSE;
}

// The root's own length bounds every walk: a block cut short reads as damaged.
extern "C" BOOL WINAPI VerQueryValueW(LPCVOID pBlock, LPCWSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen) {
  if (!pBlock || !lpSubBlock || !lplpBuffer) return FALSE;
  const BYTE* base = static_cast<const BYTE*>(pBlock);
  Node node;
  if (!readNode(base, wordAt(base), &node)) return FALSE;
  for (const WCHAR* p = lpSubBlock; *p;) {
    if (*p == u'\\') {
      ++p;
      continue;
    }
    size_t cch = 0;
    while (p[cch] && p[cch] != u'\\') ++cch;
    Node child;
    if (!findChild(node, p, cch, &child)) return FALSE;
    node = child;
    p += cch;
  }
  if (node.valueLength == 0) return FALSE;
  *lplpBuffer = const_cast<BYTE*>(node.base + node.valueOffset);
  if (puLen) *puLen = node.valueLength;
  return TRUE;
}
