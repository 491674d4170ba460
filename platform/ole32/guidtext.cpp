// GUIDs in their braced registry form, over rpcrt4's UUID text.
#include <objbase.h>
#include <rpc.h>

#include <cstring>

namespace {

constexpr int kBracedChars = 38;  // without the terminator

}  // namespace

extern "C" int WINAPI StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax) {
  if (!lpsz || cchMax < kBracedChars + 1) return 0;
  RPC_WSTR text = nullptr;
  if (UuidToStringW(&rguid, &text) != RPC_S_OK) return 0;
  lpsz[0] = u'{';
  for (int i = 0; i < kBracedChars - 2; ++i) {
    WCHAR ch = text[i];
    lpsz[i + 1] = (ch >= u'a' && ch <= u'f') ? static_cast<WCHAR>(ch - u'a' + u'A') : ch;
  }
  lpsz[kBracedChars - 1] = u'}';
  lpsz[kBracedChars] = 0;
  RpcStringFreeW(&text);
  return kBracedChars + 1;
}

extern "C" HRESULT WINAPI CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid) {
  if (!pclsid) return E_INVALIDARG;
  if (!lpsz) return CO_E_CLASSSTRING;
  size_t length = 0;
  while (lpsz[length] && length <= kBracedChars) ++length;
  if (length != kBracedChars || lpsz[0] != u'{' || lpsz[kBracedChars - 1] != u'}') return CO_E_CLASSSTRING;
  WCHAR inner[kBracedChars - 1];
  std::memcpy(inner, lpsz + 1, (kBracedChars - 2) * sizeof(WCHAR));
  inner[kBracedChars - 2] = 0;
  CLSID parsed{};
  if (UuidFromStringW(inner, &parsed) != RPC_S_OK) return CO_E_CLASSSTRING;
  *pclsid = parsed;
  return NOERROR;
}
