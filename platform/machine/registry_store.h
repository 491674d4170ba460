// The machine's registry: a tree of keys with values, the open key handles,
// and one lock. Reach it through sim::Machine::current().part<RegistryStore>().
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// Windows' own bounds: a key name's characters, a value name's, and the levels
// below a hive (HKEY_LOCAL_MACHINE or HKEY_USERS; a current user's key is one).
constexpr size_t kMaxKeyNameChars = 255;
constexpr size_t kMaxValueNameChars = 16383;
constexpr int kMaxKeyDepth = 512;

struct RegValue {
  std::u16string name;  // as written; "" is the default value
  DWORD type = REG_NONE;
  std::vector<BYTE> data;  // raw bytes, exactly as set
};

// Hash and equality of names without case, as Windows compares them.
struct NoCaseHash {
  using is_transparent = void;
  size_t operator()(std::u16string_view name) const;
};
struct NoCaseEqual {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const;
};

// A key keeps subkeys and values in insertion order, so enumeration is stable,
// with an index by name beside each list, so a lookup costs the same for any count.
class RegKey : public std::enable_shared_from_this<RegKey> {
 public:
  explicit RegKey(std::u16string keyName = {}) : m_name(std::move(keyName)) {}
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;

  const std::u16string& name() const { return m_name; }
  std::shared_ptr<RegKey> parent() const { return m_parent.lock(); }
  int depth() const { return m_depth; }
  const std::vector<std::shared_ptr<RegKey>>& subkeys() const { return m_subkeys; }
  const std::vector<RegValue>& values() const { return m_values; }

  std::shared_ptr<RegKey> findSubkey(std::u16string_view keyName) const;
  // Existing subkey of that name, or a new one appended; created tells which.
  std::shared_ptr<RegKey> subkey(std::u16string_view keyName, bool* created = nullptr);
  const RegValue* findValue(std::u16string_view valueName) const;
  void setValue(std::u16string_view valueName, DWORD type, std::vector<BYTE> data);
  bool deleteValue(std::u16string_view valueName);
  bool removeSubkey(const RegKey* child);
  // A deep copy, indexes included, as a hive of its own.
  std::shared_ptr<RegKey> clone() const;

  int64_t lastWriteMs = 0;  // UTC of the machine's clock
  bool deleted = false;     // open handles of a deleted key answer ERROR_KEY_DELETED

 private:
  void adopt(std::shared_ptr<RegKey> child);

  std::u16string m_name;  // never changes: the parent's index points into it
  std::weak_ptr<RegKey> m_parent;
  int m_depth = 0;
  std::vector<std::shared_ptr<RegKey>> m_subkeys;
  std::unordered_map<std::u16string_view, std::shared_ptr<RegKey>, NoCaseHash, NoCaseEqual> m_subkeyIndex;
  std::vector<RegValue> m_values;
  std::unordered_map<std::u16string, size_t, NoCaseHash, NoCaseEqual> m_valueIndex;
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
// one gives ERROR_BAD_PATHNAME, an empty name between two or a name over
// kMaxKeyNameChars ERROR_INVALID_PARAMETER.
LSTATUS splitKeyPath(std::u16string_view path, std::vector<std::u16string_view>& names);

class RegistryStore {
 public:
  RegistryStore() = default;
  RegistryStore(const RegistryStore&) = delete;
  RegistryStore& operator=(const RegistryStore&) = delete;

  // Opens (or with create, creates with intermediate keys) path below base;
  // a key that would lie deeper than kMaxKeyDepth is ERROR_INVALID_PARAMETER.
  LSTATUS openKey(HKEY base, std::u16string_view path, REGSAM access, bool create, HKEY& result,
                  DWORD* disposition);
  LSTATUS closeKey(HKEY key);
  LSTATUS queryValue(HKEY key, std::u16string_view name, DWORD& type, std::vector<BYTE>& data);
  // The value's type and bytes lent to read under the store's lock, so that a
  // reader copies only what it keeps (a size query copies nothing).
  LSTATUS readValue(HKEY key, std::u16string_view name,
                    const std::function<void(DWORD type, const std::vector<BYTE>& data)>& read);
  // A name over kMaxValueNameChars is ERROR_INVALID_PARAMETER.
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
