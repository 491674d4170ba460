// The machine's registry: a tree of keys with values, the open key handles,
// and one lock. Reach it through sim::Machine::current().part<RegistryStore>().
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

struct RegValue {
  std::u16string name;  // as written; "" is the default value
  DWORD type = REG_NONE;
  std::vector<BYTE> data;  // raw bytes, exactly as set
};

// A key keeps subkeys and values in insertion order, so enumeration is stable.
struct RegKey {
  std::u16string name;
  std::vector<std::shared_ptr<RegKey>> subkeys;
  std::vector<RegValue> values;
  int64_t lastWriteMs = 0;  // UTC of the machine's clock
  bool deleted = false;     // open handles of a deleted key answer ERROR_KEY_DELETED

  std::shared_ptr<RegKey> findSubkey(std::u16string_view keyName) const;
  // Existing subkey of that name, or a new one appended; created tells which.
  std::shared_ptr<RegKey> subkey(std::u16string_view keyName, bool* created = nullptr);
  const RegValue* findValue(std::u16string_view valueName) const;
  void setValue(std::u16string_view valueName, DWORD type, std::vector<BYTE> data);
  bool deleteValue(std::u16string_view valueName);
  bool removeSubkey(const RegKey* child);
};

// The hives: HKEY_LOCAL_MACHINE and HKEY_USERS. HKEY_CURRENT_USER is the
// current user's key under HKEY_USERS, HKEY_CLASSES_ROOT is HKLM\Software\Classes.
struct RegistryTree {
  std::shared_ptr<RegKey> machine = std::make_shared<RegKey>();
  std::shared_ptr<RegKey> users = std::make_shared<RegKey>();

  std::shared_ptr<RegKey> currentUser(std::u16string_view userName) { return users->subkey(userName); }
  std::shared_ptr<RegKey> classesRoot() { return machine->subkey(u"Software")->subkey(u"Classes"); }
  RegistryTree clone() const;
  // Marks every key deleted, or stamps every key's last write time.
  void markDeleted();
  void stamp(int64_t nowMs);
};

// Splits a subkey path into names. A trailing backslash is accepted; a leading
// one gives ERROR_BAD_PATHNAME, an empty name between two ERROR_INVALID_PARAMETER.
LSTATUS splitKeyPath(std::u16string_view path, std::vector<std::u16string_view>& names);

class RegistryStore {
 public:
  RegistryStore() = default;
  RegistryStore(const RegistryStore&) = delete;
  RegistryStore& operator=(const RegistryStore&) = delete;

  // Opens (or with create, creates with intermediate keys) path below base.
  LSTATUS openKey(HKEY base, std::u16string_view path, REGSAM access, bool create, HKEY& result,
                  DWORD* disposition);
  LSTATUS closeKey(HKEY key);
  LSTATUS queryValue(HKEY key, std::u16string_view name, DWORD& type, std::vector<BYTE>& data);
  LSTATUS setValue(HKEY key, std::u16string_view name, DWORD type, std::vector<BYTE> data);
  LSTATUS deleteValue(HKEY key, std::u16string_view name);
  LSTATUS deleteKey(HKEY base, std::u16string_view path);
  LSTATUS enumKey(HKEY key, DWORD index, std::u16string& name, int64_t& lastWriteMs);
  LSTATUS enumValue(HKEY key, DWORD index, RegValue& value);

  // A deep copy for saving, taken under the lock.
  RegistryTree snapshot() const;
  // Replaces the whole registry; handles open on the old one answer ERROR_KEY_DELETED.
  void replace(RegistryTree tree);

 private:
  struct Handle {
    std::shared_ptr<RegKey> key;
    REGSAM access = 0;
  };
  // The key behind a predefined root or an open handle; status on failure.
  LSTATUS resolve(HKEY key, std::shared_ptr<RegKey>& node, REGSAM& access);
  LSTATUS resolveLive(HKEY key, REGSAM needed, std::shared_ptr<RegKey>& node);
  std::shared_ptr<RegKey> rootNode(HKEY key);

  mutable std::mutex m_lock;
  RegistryTree m_tree;
  std::unordered_map<const Handle*, std::unique_ptr<Handle>> m_handles;
};

// The registry of the current machine.
RegistryStore& registryStore();

}  // namespace platform
