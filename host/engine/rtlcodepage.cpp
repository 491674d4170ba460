// The engine's conversions between UTF-16 and the ANSI code page: byte
// counts on both sides, no terminators, truncation on a whole character.
#include <windows.h>
#include <winddi.h>

namespace {

// One UTF-16 unit in the ANSI code page; its byte count (1 or 2).
int toMulti(WCHAR wch, char (&out)[4]) {
  int cb = WideCharToMultiByte(CP_ACP, 0, &wch, 1, out, sizeof(out), nullptr, nullptr);
  if (cb <= 0) {
    out[0] = '?';
    cb = 1;
  }
  return cb;
}

WCHAR upcase(WCHAR wch) {
  WCHAR sz[2] = {wch, 0};
  _wcsupr(sz);
  return sz[0];
}

NTSTATUS unicodeToMulti(PCHAR pMultiByte, ULONG cbMax, PULONG pcbOut, PCWCH pUnicode, ULONG cbUnicode, bool bUpcase) {
  if ((pMultiByte == nullptr && cbMax != 0) || (pUnicode == nullptr && cbUnicode != 0)) return STATUS_INVALID_PARAMETER;
  ULONG cbOut = 0;
  for (ULONG i = 0; i < cbUnicode / sizeof(WCHAR); ++i) {
    char bytes[4];
    int cb = toMulti(bUpcase ? upcase(pUnicode[i]) : pUnicode[i], bytes);
    if (cbOut + static_cast<ULONG>(cb) > cbMax) break;
    for (int k = 0; k < cb; ++k) pMultiByte[cbOut++] = bytes[k];
  }
  if (pcbOut != nullptr) *pcbOut = cbOut;
  return STATUS_SUCCESS;
}

// The character at pb (cbLeft bytes left): its UTF-16 unit and byte count.
WCHAR fromMulti(const BYTE* pb, ULONG cbLeft, ULONG* pcbUsed) {
  ULONG cb = (cbLeft >= 2 && IsDBCSLeadByte(pb[0])) ? 2 : 1;
  WCHAR wch = 0;
  if (MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<LPCSTR>(pb), static_cast<int>(cb), &wch, 1) != 1) wch = u'?';
  *pcbUsed = cb;
  return wch;
}

}  // namespace

extern "C" {

NTSTATUS APIENTRY RtlUnicodeToMultiByteN(PCHAR pMultiByte, ULONG cbMaxMultiByte, PULONG pcbMultiByte,
                                         PCWCH pUnicode, ULONG cbUnicode) {
  return unicodeToMulti(pMultiByte, cbMaxMultiByte, pcbMultiByte, pUnicode, cbUnicode, false);
}

NTSTATUS APIENTRY RtlUpcaseUnicodeToMultiByteN(PCHAR pMultiByte, ULONG cbMaxMultiByte, PULONG pcbMultiByte,
                                               PCWCH pUnicode, ULONG cbUnicode) {
  return unicodeToMulti(pMultiByte, cbMaxMultiByte, pcbMultiByte, pUnicode, cbUnicode, true);
}

NTSTATUS APIENTRY RtlMultiByteToUnicodeN(PWCH pUnicode, ULONG cbMaxUnicode, PULONG pcbUnicode, const CHAR* pMultiByte,
                                         ULONG cbMultiByte) {
  if ((pUnicode == nullptr && cbMaxUnicode != 0) || (pMultiByte == nullptr && cbMultiByte != 0))
    return STATUS_INVALID_PARAMETER;
  const BYTE* pb = reinterpret_cast<const BYTE*>(pMultiByte);
  ULONG cchOut = 0;
  ULONG cchMax = cbMaxUnicode / sizeof(WCHAR);
  for (ULONG i = 0; i < cbMultiByte && cchOut < cchMax;) {
    ULONG cbUsed = 0;
    pUnicode[cchOut++] = fromMulti(pb + i, cbMultiByte - i, &cbUsed);
    i += cbUsed;
  }
  if (pcbUnicode != nullptr) *pcbUnicode = cchOut * sizeof(WCHAR);
  return STATUS_SUCCESS;
}

NTSTATUS APIENTRY RtlUnicodeToMultiByteSize(PULONG pcbMultiByte, PCWCH pUnicode, ULONG cbUnicode) {
  if (pcbMultiByte == nullptr || (pUnicode == nullptr && cbUnicode != 0)) return STATUS_INVALID_PARAMETER;
  ULONG cb = 0;
  for (ULONG i = 0; i < cbUnicode / sizeof(WCHAR); ++i) {
    char bytes[4];
    cb += static_cast<ULONG>(toMulti(pUnicode[i], bytes));
  }
  *pcbMultiByte = cb;
  return STATUS_SUCCESS;
}

WCHAR APIENTRY RtlAnsiCharToUnicodeChar(PUCHAR* ppch) {
  ULONG cbUsed = 0;
  // A lead byte always takes its trail byte with it.
  WCHAR wch = fromMulti(*ppch, 2, &cbUsed);
  *ppch += cbUsed;
  return wch;
}

}  // extern "C"
