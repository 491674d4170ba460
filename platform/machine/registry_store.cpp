#include "machine/registry_store.h"

#include "machine/machine.h"
#include "internal/text.h"

#include <algorithm>

namespace platform {

namespace {

template <class Fn>
void forEachKey(RegKey& key, const Fn& fn) {
  fn(key);
  for (const auto& sub : key.subkeys()) forEachKey(*sub, fn);
}

bool isPredefined(HKEY key) {
  return key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER || key == HKEY_CLASSES_ROOT || key == HKEY_USERS;
}

}  // namespace

size_t NoCaseHash::operator()(std::u16string_view name) const {
  size_t hash = 14695981039346656037ULL;
  for (char16_t ch : name) hash = (hash ^ sim::upcase(ch)) * 1099511628211ULL;
  return hash;
}

bool NoCaseEqual::operator()(std::u16string_view a, std::u16string_view b) const { return sim::equalsNoCase(a, b); }

std::shared_ptr<RegKey> RegKey::findSubkey(std::u16string_view keyName) const {
  auto it = m_subkeyIndex.find(keyName);
  return it == m_subkeyIndex.end() ? nullptr : it->second;
}

void RegKey::adopt(std::shared_ptr<RegKey> child) {
  child->m_parent = weak_from_this();
  child->m_depth = m_depth + 1;
  m_subkeyIndex.emplace(child->m_name, child);
  m_subkeys.push_back(std::move(child));
}

std::shared_ptr<RegKey> RegKey::subkey(std::u16string_view keyName, bool* created) {
  auto found = findSubkey(keyName);
  if (created) *created = !found;
  if (found) return found;
  auto key = std::make_shared<RegKey>(std::u16string(keyName));
  key->lastWriteMs = lastWriteMs;
  adopt(key);
  return key;
}

const RegValue* RegKey::findValue(std::u16string_view valueName) const {
  auto it = m_valueIndex.find(valueName);
  return it == m_valueIndex.end() ? nullptr : &m_values[it->second];
}

void RegKey::setValue(std::u16string_view valueName, DWORD type, std::vector<BYTE> data) {
  // An existing value keeps the case it was first written with, as on Windows.
  if (auto it = m_valueIndex.find(valueName); it != m_valueIndex.end()) {
    m_values[it->second].type = type;
    m_values[it->second].data = std::move(data);
    return;
  }
  m_valueIndex.emplace(std::u16string(valueName), m_values.size());
  m_values.push_back(RegValue{std::u16string(valueName), type, std::move(data)});
}

bool RegKey::deleteValue(std::u16string_view valueName) {
  auto it = m_valueIndex.find(valueName);
  if (it == m_valueIndex.end()) return false;
  size_t at = it->second;
  m_valueIndex.erase(it);
  m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(at));
  for (auto& entry : m_valueIndex) {
    if (entry.second > at) --entry.second;
  }
  return true;
}

bool RegKey::removeSubkey(const RegKey* child) {
  auto it = std::find_if(m_subkeys.begin(), m_subkeys.end(), [&](const auto& sub) { return sub.get() == child; });
  if (it == m_subkeys.end()) return false;
  m_subkeyIndex.erase(child->m_name);
  (*it)->m_parent.reset();
  m_subkeys.erase(it);
  return true;
}

std::shared_ptr<RegKey> RegKey::clone() const {
  auto copy = std::make_shared<RegKey>(m_name);
  copy->m_values = m_values;
  copy->m_valueIndex = m_valueIndex;
  copy->lastWriteMs = lastWriteMs;
  copy->m_subkeys.reserve(m_subkeys.size());
  copy->m_subkeyIndex.reserve(m_subkeys.size());
  for (const auto& sub : m_subkeys) copy->adopt(sub->clone());
  return copy;
}

RegistryTree RegistryTree::clone() const {
  RegistryTree copy;
  copy.machine = machine->clone();
  copy.users = users->clone();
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
    if (end == start || end - start > kMaxKeyNameChars) return ERROR_INVALID_PARAMETER;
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
  if (create && node->depth() + static_cast<int>(names.size()) > kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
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

LSTATUS RegistryStore::readValue(HKEY key, std::u16string_view name,
                                 const std::function<void(DWORD type, const std::vector<BYTE>& data)>& read) {
  std::lock_guard<std::mutex> lock(m_lock);
  std::shared_ptr<RegKey> node;
  if (LSTATUS status = resolveLive(key, KEY_QUERY_VALUE, node); status != ERROR_SUCCESS) return status;
  const RegValue* value = node->findValue(name);
  if (!value) return ERROR_FILE_NOT_FOUND;
  read(value->type, value->data);
  return ERROR_SUCCESS;
}

LSTATUS RegistryStore::setValue(HKEY key, std::u16string_view name, DWORD type, std::vector<BYTE> data) {
  if (name.size() > kMaxValueNameChars) return ERROR_INVALID_PARAMETER;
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
  for (auto name : names) {
    auto next = node->findSubkey(name);
    if (!next) return ERROR_FILE_NOT_FOUND;
    node = std::move(next);
  }
  auto parent = node->parent();
  // The hives themselves, and keys that still have subkeys, stay.
  if (!parent || !node->subkeys().empty()) return ERROR_ACCESS_DENIED;
  parent->removeSubkey(node.get());
  node->deleted = true;
  return ERROR_SUCCESS;
}

LSTATUS RegistryStore::enumKey(HKEY key, DWORD index, std::u16string& name, int64_t& lastWriteMs) {
  std::lock_guard<std::mutex> lock(m_lock);
  std::shared_ptr<RegKey> node;
  if (LSTATUS status = resolveLive(key, KEY_ENUMERATE_SUB_KEYS, node); status != ERROR_SUCCESS) return status;
  if (index >= node->subkeys().size()) return ERROR_NO_MORE_ITEMS;
  name = node->subkeys()[index]->name();
  lastWriteMs = node->subkeys()[index]->lastWriteMs;
  return ERROR_SUCCESS;
}

LSTATUS RegistryStore::enumValue(HKEY key, DWORD index, RegValue& value) {
  std::lock_guard<std::mutex> lock(m_lock);
  std::shared_ptr<RegKey> node;
  if (LSTATUS status = resolveLive(key, KEY_QUERY_VALUE, node); status != ERROR_SUCCESS) return status;
  if (index >= node->values().size()) return ERROR_NO_MORE_ITEMS;
  value = node->values()[index];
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
