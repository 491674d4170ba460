#include <sim/machine.h>
#include <sim/state.h>

#include <cstdio>
#include <functional>
#include <system_error>
#include <vector>

#include "machine/regfile.h"
#include "machine/registry_store.h"

namespace sim {
namespace fs = std::filesystem;

namespace {

// One area of the saved state. load reads a file's bytes into a staged change;
// the changes are applied only once every area has read cleanly.
struct StatePart {
  const char* fileName;
  std::string (*save)();
  bool (*load)(const std::string& bytes, const std::string& label, std::function<void()>& apply,
               std::string& error);
};

std::string saveRegistry() {
  return platform::writeRegFile(platform::registryStore().snapshot(), Machine::current().userName());
}

bool loadRegistry(const std::string& bytes, const std::string& label, std::function<void()>& apply,
                  std::string& error) {
  auto tree = std::make_shared<platform::RegistryTree>();
  if (!platform::readRegFile(bytes, label, Machine::current().userName(), *tree, error)) return false;
  apply = [tree] {
    tree->stamp(Machine::current().utcNowMs());
    platform::registryStore().replace(std::move(*tree));
  };
  return true;
}

constexpr StatePart kParts[] = {
    {"registry.reg", saveRegistry, loadRegistry},
};

bool readWhole(const fs::path& file, std::string& bytes) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// Through a temporary file and a rename, so a failed save leaves the old file whole.
bool writeWhole(const fs::path& file, const std::string& bytes) {
  fs::path temp = file;
  temp += ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) fs::rename(temp, file, ec);
  if (!ok || ec) fs::remove(temp, ec);
  return ok && !ec;
}

}  // namespace

bool saveMachineState(const fs::path& folder, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = folder.string() + ": cannot create folder: " + ec.message();
    return false;
  }
  for (const auto& part : kParts) {
    fs::path file = folder / part.fileName;
    if (!writeWhole(file, part.save())) {
      error = file.string() + ": cannot write";
      return false;
    }
  }
  return true;
}

bool loadMachineState(const fs::path& folder, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    error = folder.string() + ": no saved state";
    return false;
  }
  std::vector<std::function<void()>> staged;
  for (const auto& part : kParts) {
    fs::path file = folder / part.fileName;
    std::string bytes;
    if (!fs::is_regular_file(file, ec)) {
      error = file.string() + ": no saved state";
      return false;
    }
    if (!readWhole(file, bytes)) {
      error = file.string() + ": cannot read";
      return false;
    }
    std::function<void()> apply;
    if (!part.load(bytes, file.string(), apply, error)) return false;
    staged.push_back(std::move(apply));
  }
  for (auto& apply : staged) apply();
  return true;
}

}  // namespace sim
