#include "host/coreui/drivertree.h"

namespace host::coreui {

DriverTree::Part& DriverTree::addPart(BYTE level, ItemName name, DWORD flags) {
  Part& part = m_parts.emplace_back();
  part.name = std::move(name.text);
  part.data.dwSize = sizeof(USERDATA);
  part.data.dwItemID = m_items.size();

  OPTITEM item{};
  item.cbSize = sizeof(OPTITEM);
  item.Level = level;
  item.Flags = flags;
  item.UserData = reinterpret_cast<ULONG_PTR>(&part.data);
  item.pName = name.id ? reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(name.id))
                       : reinterpret_cast<LPWSTR>(part.name.data());
  m_items.push_back(item);
  return part;
}

void DriverTree::addHeader(BYTE level, ItemName name) { addPart(level, std::move(name), 0); }

void DriverTree::addList(BYTE level, ItemName name, std::string_view keyword, std::vector<TreeOption> options,
                         BYTE dmPubId) {
  Part& part = addPart(level, std::move(name), OPTIF_CALLBACK);
  part.keyword = keyword;
  if (!part.keyword.empty()) part.data.pKeyWordName = part.keyword.data();
  part.options = std::move(options);
  for (TreeOption& option : part.options) {
    OPTPARAM param{};
    param.cbSize = sizeof(OPTPARAM);
    param.pData = reinterpret_cast<LPWSTR>(option.name.data());
    param.IconID = option.iconId;
    part.params.push_back(param);
  }
  part.type.cbSize = sizeof(OPTTYPE);
  part.type.Type = TVOT_LISTBOX;
  part.type.Count = static_cast<WORD>(part.params.size());
  part.type.pOptParam = part.params.data();
  OPTITEM& item = m_items.back();
  item.pOptType = &part.type;
  item.DMPubID = dmPubId;
}

void DriverTree::addPush(BYTE level, ItemName name, WORD pushTitleId) {
  Part& part = addPart(level, std::move(name), OPTIF_CALLBACK | OPTIF_EXT_IS_EXTPUSH);
  part.push.cbSize = sizeof(EXTPUSH);
  part.push.pTitle = reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(pushTitleId));
  m_items.back().pExtPush = &part.push;
}

int DriverTree::indexOf(const void* item) const {
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (item == &m_items[i]) return static_cast<int>(i);
  }
  return -1;
}

bool DriverTree::carriesFeature(size_t index) const {
  return index < m_parts.size() && !m_parts[index].keyword.empty();
}

std::optional<FeatureOption> DriverTree::selectedOption(size_t index) const {
  if (!carriesFeature(index)) return std::nullopt;
  const Part& part = m_parts[index];
  const LONG sel = m_items[index].Sel;
  if (sel < 0 || static_cast<size_t>(sel) >= part.options.size()) return std::nullopt;
  return FeatureOption{part.keyword, part.options[static_cast<size_t>(sel)].keyword};
}

void DriverTree::select(const FeatureSettings& settings) {
  for (size_t i = 0; i < m_parts.size(); ++i) {
    if (!carriesFeature(i)) continue;
    const auto current = settings.value(m_parts[i].keyword);
    if (!current) continue;
    for (size_t o = 0; o < m_parts[i].options.size(); ++o) {
      if (m_parts[i].options[o].keyword != *current) continue;
      m_items[i].Sel = static_cast<LONG>(o);
      break;
    }
  }
}

}  // namespace host::coreui
