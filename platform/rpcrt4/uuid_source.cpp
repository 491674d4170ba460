// The machine's source of UuidCreate answers: random version-4 UUIDs unless
// tests queued some or set a failure.
#include "rpcrt4/uuid_source.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <random>

#include "machine/machine.h"

namespace {

struct UuidSource {
  std::mutex lock;
  std::mt19937_64 random{std::random_device{}()};
  std::deque<UUID> queued;
  RPC_STATUS queuedStatus = RPC_S_OK;
  RPC_STATUS failure = RPC_S_OK;
};

UuidSource& source() { return sim::Machine::current().part<UuidSource>(); }

UUID randomVersion4(std::mt19937_64& random) {
  uint64_t bits[2] = {random(), random()};
  UUID uuid;
  std::memcpy(&uuid, bits, sizeof uuid);
  uuid.Data3 = static_cast<WORD>((uuid.Data3 & 0x0FFF) | 0x4000);
  uuid.Data4[0] = static_cast<BYTE>((uuid.Data4[0] & 0x3F) | 0x80);  // RFC 4122 variant
  return uuid;
}

// Codes that Windows returns together with a usable UUID.
bool comesWithUuid(RPC_STATUS status) { return status == RPC_S_OK || status == RPC_S_UUID_LOCAL_ONLY; }

}  // namespace

namespace platform {

void queueUuids(const std::vector<UUID>& uuids, RPC_STATUS status) {
  UuidSource& s = source();
  std::lock_guard<std::mutex> guard(s.lock);
  s.queued.assign(uuids.begin(), uuids.end());
  s.queuedStatus = status;
}

void setUuidFailure(RPC_STATUS status) {
  UuidSource& s = source();
  std::lock_guard<std::mutex> guard(s.lock);
  s.failure = status;
}

UuidAnswer nextUuid() {
  UuidSource& s = source();
  std::lock_guard<std::mutex> guard(s.lock);
  UuidAnswer answer;
  if (s.failure != RPC_S_OK) {
    answer.status = s.failure;
    answer.hasUuid = comesWithUuid(s.failure);
    if (answer.hasUuid) answer.uuid = randomVersion4(s.random);
    return answer;
  }
  if (!s.queued.empty()) {
    answer.status = s.queuedStatus;
    answer.uuid = s.queued.front();
    s.queued.pop_front();
    return answer;
  }
  answer.uuid = randomVersion4(s.random);
  return answer;
}

}  // namespace platform
