#include "machine/registry_store.h"

#include "machine/machine.h"
#include "internal/text.h"

#include <algorithm>

namespace platform {

namespace {

std::shared_ptr<RegKey> cloneKey(const RegKey& key) {
  auto copy = std::make_shared<RegKey>();
  copy->name = key.name;
  copy->values = key.values;
  copy->lastWriteMs = key.lastWriteMs;
  copy->subkeys.reserve(key.subkeys.size());
  for (const auto& sub : key.subkeys) copy->subkeys.push_back(cloneKey(*sub));
  return copy;
}

template <class Fn>
void forEachKey(RegKey& key, const Fn& fn) {
  fn(key);
  for (auto& sub : key.subkeys) forEachKey(*sub, fn);
}

RegKey* findParent(RegKey& from, const RegKey* child) {
  for (auto& sub : from.subkeys) {
    if (sub.get() == child) return &from;
    if (RegKey* found = findParent(*sub, child)) return found;
  }
  return nullptr;
}

bool isPredefined(HKEY key) {
  return key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER || key == HKEY_CLASSES_ROOT || key == HKEY_USERS;
}

}  // namespace

std::shared_ptr<RegKey> RegKey::findSubkey(std::u16string_view keyName) const {
  for (const auto& sub : subkeys) {
    if (sim::equalsNoCase(sub->name, keyName)) return sub;
  }
  return nullptr;
}

std::shared_ptr<RegKey> RegKey::subkey(std::u16string_view keyName, bool* created) {
  auto found = findSubkey(keyName);
  if (created) *created = !found;
  if (found) return found;
  auto key = std::make_shared<RegKey>();
  key->name = std::u16string(keyName);
  key->lastWriteMs = lastWriteMs;
  subkeys.push_back(key);
  return key;
}

const RegValue* RegKey::findValue(std::u16string_view valueName) const {
  for (const auto& value : values) {
    if (sim::equalsNoCase(value.name, valueName)) return &value;
  }
  return nullptr;
}

void RegKey::setValue(std::u16string_view valueName, DWORD type, std::vector<BYTE> data) {
  for (auto& value : values) {
    // An existing value keeps the case it was first written with, as on Windows.
    if (sim::equalsNoCase(value.name, valueName)) {
      value.type = type;
      value.data = std::move(data);
      return;
    }
  }
  values.push_back(RegValue{std::u16string(valueName), type, std::move(data)});
}

bool RegKey::deleteValue(std::u16string_view valueName) {
  auto it = std::find_if(values.begin(), values.end(),
                         [&](const RegValue& v) { return sim::equalsNoCase(v.name, valueName); });
  if (it == values.end()) return false;
  values.erase(it);
  return true;
}

bool RegKey::removeSubkey(const RegKey* child) {
  auto it = std::find_if(subkeys.begin(), subkeys.end(), [&](const auto& sub) { return sub.get() == child; });
  if (it == subkeys.end()) return false;
  subkeys.erase(it);
  return true;
}

RegistryTree RegistryTree::clone() const {
  RegistryTree copy;
  copy.machine = cloneKey(*machine);
  copy.users = cloneKey(*users);
  return copy;
}

void RegistryTree::markDeleted() {
  auto mark = [](RegKey& key) { key.deleted = true; };
  forEachKey(*machine, mark);
  forEachKey(*users, mark);
}

void RegistryTree::stamp(int64_t nowMs) {
  auto set = [nowMs](RegKey& key) { key.lastWriteMs = nowMs; };
  forEachKey(*machine, set);
  forEachKey(*users, set);
}

LSTATUS splitKeyPath(std::u16string_view path, std::vector<std::u16string_view>& names) {
  names.clear();
  if (path.empty()) return ERROR_SUCCESS;
  if (path.front() == u'\\') return ERROR_BAD_PATHNAME;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end == start) return ERROR_INVALID_PARAMETER;
    names.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return ERROR_SUCCESS;
}

std::shared_ptr<RegKey> RegistryStore::rootNode(HKEY key) {
  if (key == HKEY_LOCAL_MACHINE) return m_tree.machine;
  if (key == HKEY_USERS) return m_tree.users;
  if (key == HKEY_CURRENT_USER) return m_tree.currentUser(sim::Machine::current().userName());
  if (key == HKEY_CLASSES_ROOT) return m_tree.classesRoot();
  return nullptr;
}

LSTATUS RegistryStore::resolve(HKEY key, std::shared_ptr<RegKey>& node, REGSAM& access) {
  if (isPredefined(key)) {
    node = rootNode(key);
    access = KEY_ALL_ACCESS;
    return ERROR_SUCCESS;
  }
  auto it = m_handles.find(reinterpret_cast<const Handle*>(key));
  if (it == m_handles.end()) return ERROR_INVALID_HANDLE;
  node = it->second->key;
  access = it->second->access;
  return ERROR_SUCCESS;
}

LSTATUS RegistryStore::resolveLive(HKEY key, REGSAM needed, std::shared_ptr<RegKey>& node) {
  REGSAM access = 0;
  if (LSTATUS status = resolve(key, node, access); status != ERROR_SUCCESS) return status;
  if (node->deleted) return ERROR_KEY_DELETED;
  if ((access & needed) != needed) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

LSTATUS RegistryStore::openKey(HKEY base, std::u16string_view path, REGSAM access, bool create, HKEY& result,
                               DWORD* disposition) {
  std::vector<std::u16string_view> names;
  if (LSTATUS status = splitKeyPath(path, names); status != ERROR_SUCCESS) return status;
  int64_t nowMs = sim::Machine::current().utcNowMs();
  std::lock_guard<std::mutex> lock(m_lock);
  std::shared_ptr<RegKey> node;
  if (LSTATUS status = resolveLive(base, 0, node); status != ERROR_SUCCESS) return status;
  bool created = false;
  for (auto name : names) {
    if (create) {
      node = node->subkey(name, &created);
      if (created) node->lastWriteMs = nowMs;
    } else {
      node = node->findSubkey(name);
      if (!node) return ERROR_FILE_NOT_FOUND;
    }
  }
  auto handle = std::make_unique<Handle>(Handle{node, access});
  const Handle* id = handle.get();
  m_handles.emplace(id, std::move(handle));
  result = reinterpret_cast<HKEY>(const_cast<Handle*>(id));
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

LSTATUS RegistryStore::closeKey(HKEY key) {
  if (isPredefined(key)) return ERROR_SUCCESS;
  std::lock_guard<std::mutex> lock(m_lock);
  return m_handles.erase(reinterpret_cast<const Handle*>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegistryStore::queryValue(HKEY key, std::u16string_view name, DWORD& type, std::vector<BYTE>& data) {
  std::lock_guard<std::mutex> lock(m_lock);
  std::shared_ptr<RegKey> node;
  if (LSTATUS status = resolveLive(key, KEY_QUERY_VALUE, node); status != ERROR_SUCCESS) return status;
  const RegValue* value = node->findValue(name);
  if (!value) return ERROR_FILE_NOT_FOUND;
  type = value->type;
  data = value->data;
  return ERROR_SUCCESS;
}

LSTATUS RegistryStore::setValue(HKEY key, std::u16string_view name, DWORD type, std::vector<BYTE> data) {
  int64_t nowMs = sim::Machine::current().utcNowMs();
  std::lock_guard<std::mutex> lock(m_lock);
  std::shared_ptr<RegKey> node;
  if (LSTATUS status = resolveLive(key, KEY_SET_VALUE, node); status != ERROR_SUCCESS) return status;
  node->setValue(name, type, std::move(data));
  node->lastWriteMs = nowMs;
  return ERROR_SUCCESS;
}

LSTATUS RegistryStore::deleteValue(HKEY key, std::u16string_view name) {
  int64_t nowMs = sim::Machine::current().utcNowMs();
  std::lock_guard<std::mutex> lock(m_lock);
  std::shared_ptr<RegKey> node;
  if (LSTATUS status = resolveLive(key, KEY_SET_VALUE, node); status != ERROR_SUCCESS) return status;
  if (!node->deleteValue(name)) return ERROR_FILE_NOT_FOUND;
  node->lastWriteMs = nowMs;
  return ERROR_SUCCESS;
}

LSTATUS RegistryStore::deleteKey(HKEY base, std::u16string_view path) {
  std::vector<std::u16string_view> names;
  if (LSTATUS status = splitKeyPath(path, names); status != ERROR_SUCCESS) return status;
  std::lock_guard<std::mutex> lock(m_lock);
  std::shared_ptr<RegKey> node;
  if (LSTATUS status = resolveLive(base, 0, node); status != ERROR_SUCCESS) return status;
  if (names.empty() && isPredefined(base)) return ERROR_ACCESS_DENIED;
  RegKey* parent = nullptr;
  for (auto name : names) {
    auto next = node->findSubkey(name);
    if (!next) return ERROR_FILE_NOT_FOUND;
    parent = node.get();
    node = std::move(next);
  }
  if (!parent) {
    parent = findParent(*m_tree.machine, node.get());
    if (!parent) parent = findParent(*m_tree.users, node.get());
  }
  // The hives themselves, and keys that still have subkeys, stay.
  if (!parent || !node->subkeys.empty()) return ERROR_ACCESS_DENIED;
  parent->removeSubkey(node.get());
  node->deleted = true;
  return ERROR_SUCCESS;
}

LSTATUS RegistryStore::enumKey(HKEY key, DWORD index, std::u16string& name, int64_t& lastWriteMs) {
  std::lock_guard<std::mutex> lock(m_lock);
  std::shared_ptr<RegKey> node;
  if (LSTATUS status = resolveLive(key, KEY_ENUMERATE_SUB_KEYS, node); status != ERROR_SUCCESS) return status;
  if (index >= node->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  name = node->subkeys[index]->name;
  lastWriteMs = node->subkeys[index]->lastWriteMs;
  return ERROR_SUCCESS;
}

LSTATUS RegistryStore::enumValue(HKEY key, DWORD index, RegValue& value) {
  std::lock_guard<std::mutex> lock(m_lock);
  std::shared_ptr<RegKey> node;
  if (LSTATUS status = resolveLive(key, KEY_QUERY_VALUE, node); status != ERROR_SUCCESS) return status;
  if (index >= node->values.size()) return ERROR_NO_MORE_ITEMS;
  value = node->values[index];
  return ERROR_SUCCESS;
}

RegistryTree RegistryStore::snapshot() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_tree.clone();
}

void RegistryStore::replace(RegistryTree tree) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_tree.markDeleted();
  m_tree = std::move(tree);
}

RegistryStore& registryStore() { return sim::Machine::current().part<RegistryStore>(); }

}  // namespace platform
