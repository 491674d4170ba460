// What the machine answers to the next UuidCreate (see <sim/uuid.h>).
#pragma once

#include <rpc.h>

#include <vector>

namespace platform {

struct UuidAnswer {
  RPC_STATUS status = RPC_S_OK;
  bool hasUuid = true;  // false: the caller's UUID stays untouched
  UUID uuid{};
};

UuidAnswer nextUuid();
// The next answers are these UUIDs with status, then random ones again.
void queueUuids(const std::vector<UUID>& uuids, RPC_STATUS status);
// Every answer is status until RPC_S_OK is set again.
void setUuidFailure(RPC_STATUS status);

}  // namespace platform
