// The simulation's control of UuidCreate's answers (sim/uuid.h).
#include <sim/uuid.h>

#include "rpcrt4/uuid_source.h"

namespace sim {

void setUuidSequence(std::vector<UUID> uuids, RPC_STATUS status) { platform::queueUuids(uuids, status); }
void failUuidCreate(RPC_STATUS status) { platform::setUuidFailure(status); }

}  // namespace sim
