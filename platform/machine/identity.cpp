#include "machine/identity.h"
#include "machine/machine.h"

#include <mutex>

namespace sim {
namespace {

struct Identity {
  std::mutex lock;
  uint32_t userNameError = 0;
  uint32_t computerNameError = 0;
  OsVersion version;
};

Identity& identity() { return Machine::current().part<Identity>(); }

template <class T>
T read(T Identity::*field) {
  Identity& id = identity();
  std::lock_guard<std::mutex> lock(id.lock);
  return id.*field;
}

template <class T>
void write(T Identity::*field, const T& value) {
  Identity& id = identity();
  std::lock_guard<std::mutex> lock(id.lock);
  id.*field = value;
}

}  // namespace

void setUserNameError(uint32_t error) { write(&Identity::userNameError, error); }
uint32_t userNameError() { return read(&Identity::userNameError); }
void setComputerNameError(uint32_t error) { write(&Identity::computerNameError, error); }
uint32_t computerNameError() { return read(&Identity::computerNameError); }
OsVersion osVersion() { return read(&Identity::version); }
void setOsVersion(const OsVersion& version) { write(&Identity::version, version); }

}  // namespace sim
