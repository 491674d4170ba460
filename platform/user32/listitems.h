// The items of a list box or of a combo box's list: texts (or, for an
// owner-drawn list without strings, only their data), item data and the
// current selection.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace platform::user32 {

struct ListItem {
  std::u16string text;
  ULONG_PTR data = 0;
};

class ListItems {
 public:
  // Appends or inserts (index -1: at the end); the new index, or -1 past the end.
  LRESULT insert(WPARAM index, std::u16string text, ULONG_PTR data);
  // The new count, or -1 for a bad index; the selection follows its item.
  LRESULT remove(WPARAM index);
  void clear();
  // The index selected, or -1 (a bad index clears the selection).
  LRESULT select(WPARAM index);
  LRESULT selection() const { return m_selection; }
  LRESULT count() const { return static_cast<LRESULT>(m_items.size()); }
  // Null for a bad index.
  const ListItem* at(WPARAM index) const;
  ListItem* at(WPARAM index);
  // The first item after `after` (-1: from the start) that begins with (or,
  // exact, equals) text without case, wrapping round; -1 when none.
  LRESULT find(WPARAM after, const std::u16string& text, bool exact) const;

 private:
  std::vector<ListItem> m_items;
  LRESULT m_selection = -1;
};

}  // namespace platform::user32
