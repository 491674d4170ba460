// What the machine answers to the next UuidCreate (see <sim/uuid.h>).
#pragma once

#include <rpc.h>

namespace platform {

struct UuidAnswer {
  RPC_STATUS status = RPC_S_OK;
  bool hasUuid = true;  // false: the caller's UUID stays untouched
  UUID uuid{};
};

UuidAnswer nextUuid();

}  // namespace platform
