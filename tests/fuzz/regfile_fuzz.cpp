// The saved state's registry file: a file that reads writes back into one
// that reads into the same tree, so that nothing read is lost or changed
// by the next save.
#include <windows.h>

#include <sim/machine.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "machine/regfile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sim::Machine::reset({});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::u16string user = sim::Machine::current().userName();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::RegistryTree tree;
  std::string error;
  if (!platform::readRegFile(bytes, "fuzz", user, tree, error)) return 0;
  std::string saved = platform::writeRegFile(tree, user);
  platform::RegistryTree again;
  if (!platform::readRegFile(saved, "fuzz", user, again, error)) std::abort();
  if (platform::writeRegFile(again, user) != saved) std::abort();
  return 0;
}
