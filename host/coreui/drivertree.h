// One of the core driver's own trees of options items, as it hands them to
// the plug-in's CommonUIProp: OPTITEMs in tree order whose UserData points at
// the core's item record, with every text, option array and extension the
// items point at owned by the tree. The tree never moves, so the pointers stay
// valid for as long as it lives.
#pragma once

#include <compstui.h>
#include <printoem.h>
#include <windows.h>

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/coreui/settings.h"

namespace host::coreui {

// The core's record behind OPTITEM.UserData, under the name its tests use.
using DriverItemData = USERDATA;
#if defined(__LP64__) || defined(_WIN64)
static_assert(sizeof(DriverItemData) == 56 && offsetof(DriverItemData, pKeyWordName) == 16, "USERDATA on 64-bit");
#endif

// An item name: a resource id of the core (below 0x10000) or a text the tree keeps.
struct ItemName {
  WORD id = 0;
  std::u16string text;
};

struct TreeOption {
  std::u16string name;
  std::string keyword;  // the feature's option the entry stands for
  ULONG_PTR iconId = 0;
};

class DriverTree {
 public:
  // mode: OEMCUIP_DOCPROP or OEMCUIP_PRNPROP, the tree's CommonUIProp mode.
  explicit DriverTree(DWORD mode) : m_mode(mode) {}
  DriverTree(const DriverTree&) = delete;
  DriverTree& operator=(const DriverTree&) = delete;

  // Building, in tree order; items() is valid after the last add.
  void addHeader(BYTE level, ItemName name);
  // A list item of one feature's options; an empty keyword carries no feature.
  void addList(BYTE level, ItemName name, std::string_view keyword, std::vector<TreeOption> options,
               BYTE dmPubId = DMPUB_NONE);
  // An item that only offers an extended push button.
  void addPush(BYTE level, ItemName name, WORD pushTitleId);

  DWORD mode() const { return m_mode; }
  POPTITEM items() { return m_items.data(); }
  const OPTITEM* items() const { return m_items.data(); }
  DWORD count() const { return static_cast<DWORD>(m_items.size()); }
  // The item's index when it is one of this tree's items, else -1.
  int indexOf(const void* item) const;

  // The feature and option the item's selection stands for; nullopt when the
  // item carries no feature or its selection is out of range.
  std::optional<FeatureOption> selectedOption(size_t index) const;
  bool carriesFeature(size_t index) const;
  // Every feature item's selection from the working options.
  void select(const FeatureSettings& settings);

 private:
  struct Part {
    USERDATA data{};
    std::string keyword;
    std::u16string name;
    std::vector<TreeOption> options;
    std::vector<OPTPARAM> params;
    OPTTYPE type{};
    EXTPUSH push{};
  };

  Part& addPart(BYTE level, ItemName name, DWORD flags);

  DWORD m_mode;
  std::deque<Part> m_parts;  // a deque: parts keep their address while items are added
  std::vector<OPTITEM> m_items;
};

}  // namespace host::coreui
