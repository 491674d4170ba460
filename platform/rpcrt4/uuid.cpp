#include <rpc.h>

#include "rpcrt4/uuid_source.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kTextLength = 36;
constexpr size_t kDashes[] = {8, 13, 18, 23};
constexpr char kHex[] = "0123456789abcdef";

bool isDash(size_t i) {
  for (size_t d : kDashes)
    if (i == d) return true;
  return false;
}

// The 32 hex digits of a UUID in text order: Data1, Data2, Data3, Data4 bytes.
void toDigits(const UUID& uuid, char* out) {
  auto put = [&out](uint64_t value, int digits) {
    for (int i = digits - 1; i >= 0; --i) *out++ = kHex[(value >> (4 * i)) & 0xF];
  };
  put(uuid.Data1, 8);
  put(uuid.Data2, 4);
  put(uuid.Data3, 4);
  for (BYTE b : uuid.Data4) put(b, 2);
}

template <class Ch>
void formatText(const UUID& uuid, Ch* out) {
  char digits[32];
  toDigits(uuid, digits);
  size_t next = 0;
  for (size_t i = 0; i < kTextLength; ++i) out[i] = isDash(i) ? Ch('-') : Ch(digits[next++]);
  out[kTextLength] = Ch(0);
}

int hexValue(unsigned ch) {
  if (ch >= '0' && ch <= '9') return static_cast<int>(ch - '0');
  if (ch >= 'a' && ch <= 'f') return static_cast<int>(ch - 'a' + 10);
  if (ch >= 'A' && ch <= 'F') return static_cast<int>(ch - 'A' + 10);
  return -1;
}

// Reads the 36-character form; false for anything else, text longer than 36 included.
template <class Ch>
bool parseText(const Ch* text, UUID& uuid) {
  BYTE nibbles[32];
  size_t count = 0;
  for (size_t i = 0; i < kTextLength; ++i) {
    unsigned ch = static_cast<unsigned>(text[i]);
    if (ch == 0) return false;
    if (isDash(i)) {
      if (ch != '-') return false;
      continue;
    }
    int v = hexValue(ch);
    if (v < 0) return false;
    nibbles[count++] = static_cast<BYTE>(v);
  }
  if (text[kTextLength] != Ch(0)) return false;
  const BYTE* p = nibbles;
  auto take = [&p](int digits) {
    uint32_t value = 0;
    for (int i = 0; i < digits; ++i) value = (value << 4) | *p++;
    return value;
  };
  uuid.Data1 = take(8);
  uuid.Data2 = static_cast<WORD>(take(4));
  uuid.Data3 = static_cast<WORD>(take(4));
  for (BYTE& b : uuid.Data4) b = static_cast<BYTE>(take(2));
  return true;
}

template <class Ch>
RPC_STATUS toString(const UUID* uuid, Ch** out) {
  if (!out) return RPC_S_INVALID_ARG;
  UUID value{};
  if (uuid) value = *uuid;
  // The caller frees with RpcStringFree, so the text lives in C allocation.
  auto* text = static_cast<Ch*>(std::malloc((kTextLength + 1) * sizeof(Ch)));
  if (!text) return RPC_S_OUT_OF_MEMORY;
  formatText(value, text);
  *out = text;
  return RPC_S_OK;
}

template <class Ch>
RPC_STATUS fromString(const Ch* text, UUID* uuid) {
  if (!uuid) return RPC_S_INVALID_ARG;
  if (!text) {
    *uuid = UUID{};
    return RPC_S_OK;
  }
  UUID parsed;
  if (!parseText(text, parsed)) return RPC_S_INVALID_STRING_UUID;
  *uuid = parsed;
  return RPC_S_OK;
}

template <class Ch>
RPC_STATUS freeString(Ch** text) {
  if (!text) return RPC_S_INVALID_ARG;
  std::free(*text);
  *text = nullptr;
  return RPC_S_OK;
}

bool isNil(const UUID* uuid) {
  static const UUID kNil{};
  return !uuid || IsEqualGUID(*uuid, kNil);
}

}  // namespace

extern "C" {

RPC_STATUS RPC_ENTRY UuidCreate(UUID* Uuid) {
  if (!Uuid) return RPC_S_INVALID_ARG;
  platform::UuidAnswer answer = platform::nextUuid();
  if (answer.hasUuid) *Uuid = answer.uuid;
  return answer.status;
}

RPC_STATUS RPC_ENTRY UuidCreateNil(UUID* NilUuid) {
  if (!NilUuid) return RPC_S_INVALID_ARG;
  *NilUuid = UUID{};
  return RPC_S_OK;
}

int RPC_ENTRY UuidIsNil(UUID* Uuid, RPC_STATUS* Status) {
  if (Status) *Status = RPC_S_OK;
  return isNil(Uuid) ? TRUE : FALSE;
}

int RPC_ENTRY UuidEqual(UUID* Uuid1, UUID* Uuid2, RPC_STATUS* Status) {
  if (Status) *Status = RPC_S_OK;
  if (isNil(Uuid1) || isNil(Uuid2)) return isNil(Uuid1) && isNil(Uuid2) ? TRUE : FALSE;
  return IsEqualGUID(*Uuid1, *Uuid2) ? TRUE : FALSE;
}

RPC_STATUS RPC_ENTRY UuidToStringW(const UUID* Uuid, RPC_WSTR* StringUuid) { return toString(Uuid, StringUuid); }
RPC_STATUS RPC_ENTRY UuidToStringA(const UUID* Uuid, RPC_CSTR* StringUuid) { return toString(Uuid, StringUuid); }
RPC_STATUS RPC_ENTRY UuidFromStringW(RPC_WSTR StringUuid, UUID* Uuid) { return fromString(StringUuid, Uuid); }
RPC_STATUS RPC_ENTRY UuidFromStringA(RPC_CSTR StringUuid, UUID* Uuid) { return fromString(StringUuid, Uuid); }
RPC_STATUS RPC_ENTRY RpcStringFreeW(RPC_WSTR* String) { return freeString(String); }
RPC_STATUS RPC_ENTRY RpcStringFreeA(RPC_CSTR* String) { return freeString(String); }

}  // extern "C"
