// rpcrt4: UUIDs and their text form.
#pragma once

#include <win/error.h>
#include <win/types.h>

#define RPC_ENTRY

typedef LONG RPC_STATUS;
typedef unsigned char* RPC_CSTR;
// Windows declares RPC_WSTR as unsigned short*; here wide text is WCHAR (char16_t).
typedef WCHAR* RPC_WSTR;

// RPC_S_OK, RPC_S_INVALID_STRING_UUID, RPC_S_UUID_LOCAL_ONLY and
// RPC_S_UUID_NO_ADDRESS come from <win/error.h>.
#define RPC_S_OUT_OF_MEMORY ERROR_OUTOFMEMORY
#define RPC_S_INVALID_ARG ERROR_INVALID_PARAMETER

extern "C" {

// A random (version 4) UUID. RPC_S_UUID_LOCAL_ONLY also comes with a usable UUID.
RPC_STATUS RPC_ENTRY UuidCreate(UUID* Uuid);
// The nil UUID (all zero).
RPC_STATUS RPC_ENTRY UuidCreateNil(UUID* NilUuid);
// TRUE for the nil UUID; a NULL Uuid counts as nil.
int RPC_ENTRY UuidIsNil(UUID* Uuid, RPC_STATUS* Status);
// TRUE when both are equal; NULL counts as the nil UUID.
int RPC_ENTRY UuidEqual(UUID* Uuid1, UUID* Uuid2, RPC_STATUS* Status);

// Allocates the lower-case text "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" (no
// braces); free it with RpcStringFree. RPC_S_OUT_OF_MEMORY when allocation fails.
RPC_STATUS RPC_ENTRY UuidToStringW(const UUID* Uuid, RPC_WSTR* StringUuid);
RPC_STATUS RPC_ENTRY UuidToStringA(const UUID* Uuid, RPC_CSTR* StringUuid);
// Parses exactly that 36-character form, hex digits of either case. NULL text
// gives the nil UUID; any other text is RPC_S_INVALID_STRING_UUID and leaves Uuid untouched.
RPC_STATUS RPC_ENTRY UuidFromStringW(RPC_WSTR StringUuid, UUID* Uuid);
RPC_STATUS RPC_ENTRY UuidFromStringA(RPC_CSTR StringUuid, UUID* Uuid);
// Frees a string of this family and sets the pointer to NULL.
RPC_STATUS RPC_ENTRY RpcStringFreeW(RPC_WSTR* String);
RPC_STATUS RPC_ENTRY RpcStringFreeA(RPC_CSTR* String);

}  // extern "C"

#ifdef UNICODE
#define UuidToString UuidToStringW
#define UuidFromString UuidFromStringW
#define RpcStringFree RpcStringFreeW
#endif
