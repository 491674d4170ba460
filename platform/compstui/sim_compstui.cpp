// The test-drive API of the standard tree page.
#include <sim/compstui.h>

#include <prsht.h>

#include <cstdlib>

#include "compstui/sheetgroup.h"
#include "internal/text.h"

namespace sim::compstui {
namespace {

using platform::compstui::runningGroups;
using platform::compstui::TreeActionResult;
using platform::compstui::TreeModel;
using platform::compstui::TreePage;

// One registration's pair of lookups. Either one may be empty, so findItem and findOption test it
// before calling.
struct Readers {
  KeywordReader keyword;
  OptionReader option;
};

// A function-local static, so addItemReaders finds the list built even when called from another
// file's static initialiser.
std::vector<Readers>& readers() {
  static std::vector<Readers> list;
  return list;
}

// Searches the running groups for the page with that window. A page not yet created has a null
// window, so created() is tested first; otherwise a null argument would match it.
TreePage* pageOf(HWND page) {
  for (auto* group : runningGroups()) {
    for (auto& tree : group->treePages()) {
      if (tree->created() && tree->model().window() == page) return tree.get();
    }
  }
  return nullptr;
}

// Two full passes: a keyword match on a late item wins over a display-name match on an earlier
// one. Hidden items are found too, and the model's own checks refuse them later.
int findItem(const TreeModel& model, std::string_view item) {
  for (size_t i = 0; i < model.count(); ++i) {
    for (auto& r : readers()) {
      if (r.keyword && r.keyword(*model.item(i)) == item) return static_cast<int>(i);
    }
  }
  for (size_t i = 0; i < model.count(); ++i) {
    if (sim::toUtf8(model.itemName(*model.item(i))) == item) return static_cast<int>(i);
  }
  return -1;
}

// Reads "#12" as 12. "#" alone and "#3x" fail, and the option is then looked up by name. "#-1"
// parses as -1 and is left to the model's range check.
bool parseIndex(std::string_view option, LONG& value) {
  if (option.size() < 2 || option[0] != '#') return false;
  std::string digits(option.substr(1));
  char* end = nullptr;
  value = std::strtol(digits.c_str(), &end, 10);
  return end && *end == '\0';
}

// Readers are asked in the order they were registered; a negative answer passes the question on.
// The displayed option texts are compared after that.
int findOption(const TreeModel& model, const OPTITEM& item, std::string_view option) {
  for (auto& r : readers()) {
    if (!r.option) continue;
    const int index = r.option(item, option);
    if (index >= 0) return index;
  }
  const WORD count = item.pOptType ? item.pOptType->Count : 0;
  for (WORD i = 0; i < count; ++i) {
    if (sim::toUtf8(model.optionText(item, i)) == option) return i;
  }
  return -1;
}

TreeAction toAction(const TreeActionResult& result) {
  TreeAction action;
  action.done = result.done;
  action.called = result.called;
  action.answer = result.answer;
  action.refusal = result.refusal;
  return action;
}

TreeAction refused(std::string why) {
  TreeAction action;
  action.refusal = std::move(why);
  return action;
}

// A user's change of an item enables the sheet's Apply, as any page's does.
TreeActionResult userChanged(HWND page, TreeActionResult result) {
  // A refused action changed nothing, so it sends nothing. GetParent gives the sheet, which takes
  // the page window in wParam.
  if (result.done) SendMessageW(GetParent(page), PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
  return result;
}

// Finds the page and the item, runs act on them, then redraws the tree. A missing page or item
// ends in a refusal before act runs.
template <class Act>
TreeAction onItem(HWND page, std::string_view item, Act act) {
  TreePage* tree = pageOf(page);
  if (!tree) return refused("no tree page open in that window");
  const int index = findItem(tree->model(), item);
  if (index < 0) return refused("no item \"" + std::string(item) + "\"");
  TreeAction action = toAction(act(*tree, static_cast<size_t>(index)));
  // The callback run by act may have changed or hidden other items, so the whole tree is rebuilt
  // and not just one line.
  tree->refreshTree();
  return action;
}

}  // namespace

void addItemReaders(KeywordReader keyword, OptionReader option) {
  readers().push_back({std::move(keyword), std::move(option)});
}

std::vector<HWND> treePages() {
  std::vector<HWND> pages;
  for (auto* group : runningGroups()) {
    for (auto& tree : group->treePages()) {
      if (tree->created()) pages.push_back(tree->model().window());
    }
  }
  return pages;
}

// The pointers lead into the caller's own array, so a write through them changes the live item.
std::vector<OPTITEM*> treeItems(HWND page) {
  std::vector<OPTITEM*> items;
  if (TreePage* tree = pageOf(page)) {
    for (size_t i = 0; i < tree->model().count(); ++i) items.push_back(tree->model().item(i));
  }
  return items;
}

// An unknown page and an unknown item both give an empty string. Visibility isn't checked, so a
// hidden item still yields its line.
std::u16string shownText(HWND page, std::string_view item) {
  TreePage* tree = pageOf(page);
  if (!tree) return {};
  const int index = findItem(tree->model(), item);
  return index < 0 ? std::u16string() : tree->model().shownText(static_cast<size_t>(index));
}

size_t rereads(HWND page) {
  TreePage* tree = pageOf(page);
  return tree ? tree->model().rereads() : 0;
}

TreeAction selectOption(HWND page, std::string_view item, std::string_view option) {
  return onItem(page, item, [&](TreePage& tree, size_t index) {
    const OPTITEM& opt = *tree.model().item(index);
    LONG sel = 0;
    // A "#n" option goes to the model as a number without a name lookup, which is how an up-down
    // value such as "#25" is set.
    if (!parseIndex(option, sel)) {
      sel = findOption(tree.model(), opt, option);
      if (sel < 0) {
        TreeActionResult none;
        none.refusal = "no option \"" + std::string(option) + "\"";
        return none;
      }
    }
    return userChanged(page, tree.model().select(index, sel));
  });
}

// A push alters no selection by itself, so unlike selectOption it doesn't go through userChanged.
TreeAction push(HWND page, std::string_view item) {
  return onItem(page, item, [](TreePage& tree, size_t index) { return tree.model().push(index); });
}

TreeAction toggleCheckBox(HWND page, std::string_view item) {
  return onItem(page, item,
                [&](TreePage& tree, size_t index) { return userChanged(page, tree.model().toggleCheckBox(index)); });
}

TreeAction extPush(HWND page, std::string_view item) {
  return onItem(page, item, [](TreePage& tree, size_t index) { return tree.model().extPush(index); });
}

TreeAction focus(HWND page, std::string_view item) {
  return onItem(page, item, [](TreePage& tree, size_t index) {
    TreeActionResult result = tree.model().focus(index);
    // A refused focus leaves the model's focused item as it was, so the button keeps its text.
    if (result.done) tree.showFocusedButton();
    return result;
  });
}

TreeAction about(HWND page) {
  TreePage* tree = pageOf(page);
  return tree ? toAction(tree->model().about()) : refused("no tree page open in that window");
}

TreeAction revertItems(HWND page) {
  TreePage* tree = pageOf(page);
  if (!tree) return refused("no tree page open in that window");
  TreeAction action = toAction(tree->model().revert());
  tree->refreshTree();
  return action;
}

}  // namespace sim::compstui
