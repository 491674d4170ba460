// The items of the list controls.
#include "user32/listitems.h"

#include "internal/text.h"
#include "user32/controlbase.h"

namespace platform::user32 {

namespace {

// indexOf's result is held as an int and tested for a negative value before the cast to size_t,
// because -1 cast first would become a huge unsigned number.
bool validIndex(WPARAM index, size_t count) {
  int value = indexOf(index);
  return value >= 0 && static_cast<size_t>(value) < count;
}

}  // namespace

LRESULT ListItems::insert(WPARAM index, std::u16string text, ULONG_PTR data) {
  auto signedIndex = static_cast<INT_PTR>(indexOf(index));
  // A negative index means the end. The end itself is a legal place: with 3 items, index 3 appends
  // and index 4 gives -1.
  if (signedIndex < 0) signedIndex = static_cast<INT_PTR>(m_items.size());
  if (static_cast<size_t>(signedIndex) > m_items.size()) return -1;
  m_items.insert(m_items.begin() + signedIndex, ListItem{std::move(text), data});
  // An item at or after the new one moves up by one, so with item 1 selected an insert at 1 makes
  // the selection 2. The value -1 is below any index here and stays -1.
  if (m_selection >= signedIndex) ++m_selection;
  return signedIndex;
}

LRESULT ListItems::remove(WPARAM index) {
  if (!validIndex(index, m_items.size())) return -1;
  auto signedIndex = static_cast<LRESULT>(indexOf(index));
  m_items.erase(m_items.begin() + signedIndex);
  if (m_selection == signedIndex)
    m_selection = -1;
  else if (m_selection > signedIndex)
    --m_selection;
  return count();
}

void ListItems::clear() {
  m_items.clear();
  m_selection = -1;
}

LRESULT ListItems::select(WPARAM index) {
  m_selection = validIndex(index, m_items.size()) ? static_cast<LRESULT>(indexOf(index)) : -1;
  return m_selection;
}

const ListItem* ListItems::at(WPARAM index) const {
  return validIndex(index, m_items.size()) ? &m_items[static_cast<size_t>(indexOf(index))] : nullptr;
}

ListItem* ListItems::at(WPARAM index) {
  return validIndex(index, m_items.size()) ? &m_items[static_cast<size_t>(indexOf(index))] : nullptr;
}

LRESULT ListItems::find(WPARAM after, const std::u16string& text, bool exact) const {
  size_t count = m_items.size();
  if (count == 0) return -1;
  // The search starts behind the given item and tests that item last. After the last of 3 items
  // start is 3, which the modulo below turns into 0.
  size_t start = validIndex(after, count) ? static_cast<size_t>(indexOf(after)) + 1 : 0;
  for (size_t step = 0; step < count; ++step) {
    size_t i = (start + step) % count;
    const std::u16string& item = m_items[i].text;
    // The length test also keeps the prefix comparison honest: in an exact search the sizes are
    // equal, so the prefix is the whole item.
    if (exact ? item.size() != text.size() : item.size() < text.size()) continue;
    if (sim::equalsNoCase(std::u16string_view(item).substr(0, text.size()), text)) return static_cast<LRESULT>(i);
  }
  return -1;
}

}  // namespace platform::user32
