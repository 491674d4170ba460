// The common property-sheet UI's standard tree page as tests and the host
// drive it: the tree pages of the sheets open now, and what a user does on
// one (pick an option, push a button, toggle an item's check box, press its
// push extension, move the focus, ask for the about box), with the revert
// hook. Each action refuses what a user could not do (a hidden or disabled
// item, a hidden or disabled option; a warning-overlay option can be picked)
// and answers the callback's action code.
#pragma once

#include <compstui.h>
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sim::compstui {

struct TreeAction {
  bool done = false;
  bool called = false;  // the page's callback ran
  LONG answer = 0;      // its CPSUICB_ACTION_* answer
  std::string refusal;  // why the action was not taken, for a message
};

// The keyword an item stands for, "" when the reader does not know the item;
// and an option's index for an option keyword, -1 when unknown. Readers are
// asked in the order added; the item's and options' shown texts always match.
using KeywordReader = std::function<std::string(const OPTITEM& item)>;
using OptionReader = std::function<int(const OPTITEM& item, std::string_view option)>;
void addItemReaders(KeywordReader keyword, OptionReader option);

// The windows of the tree pages created so far in the sheets open now, in
// the order they were added.
std::vector<HWND> treePages();
// A page's items: the caller's array, and the line the tree shows for one.
std::vector<OPTITEM*> treeItems(HWND page);
std::u16string shownText(HWND page, std::string_view item);
// How often the page read an item again after a callback answered 1.
size_t rereads(HWND page);

// item: a keyword a reader knows, else the item's name as shown (UTF-8);
// option: "#N" (index from 0; the number of an up-down item), an option
// keyword a reader knows, else an option's text as shown.
TreeAction selectOption(HWND page, std::string_view item, std::string_view option);
TreeAction push(HWND page, std::string_view item);
TreeAction toggleCheckBox(HWND page, std::string_view item);
TreeAction extPush(HWND page, std::string_view item);
TreeAction focus(HWND page, std::string_view item);
TreeAction about(HWND page);
// The selections of the page's last activation back, then ITEMS_REVERTED.
TreeAction revertItems(HWND page);

}  // namespace sim::compstui
