// The machine's source of UuidCreate answers. A fresh machine answers random
// version-4 UUIDs with RPC_S_OK.
#pragma once

#include <rpc.h>

#include <vector>

namespace sim {

// The next UuidCreate calls answer these UUIDs in order, each with status;
// after the list, random ones with RPC_S_OK again.
void setUuidSequence(std::vector<UUID> uuids, RPC_STATUS status = RPC_S_OK);
// Every UuidCreate answers status until failUuidCreate(RPC_S_OK) or a fresh
// machine; the queued sequence waits meanwhile. With RPC_S_UUID_LOCAL_ONLY a
// random UUID is still written; with an error code the UUID is left untouched.
void failUuidCreate(RPC_STATUS status);

}  // namespace sim
