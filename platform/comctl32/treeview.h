// The tree view's items (text, parameter, state, parent and children in
// order), its caret item, and the key messages it was sent or posted.
#pragma once

#include <commctrl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::comctl32 {

struct TreeItem {
  TreeItem* parent = nullptr;
  std::vector<TreeItem*> children;
  std::u16string text;
  LPARAM lParam = 0;
  UINT state = 0;
  int image = 0;
  int selectedImage = 0;
  int cChildren = 0;
};

struct TreeKey {
  UINT message;  // WM_KEYDOWN or WM_KEYUP
  WPARAM key;
};

struct TreeView {
  std::map<TreeItem*, std::unique_ptr<TreeItem>> items;
  std::vector<TreeItem*> roots;
  TreeItem* caret = nullptr;
  std::vector<TreeKey> keys;

  TreeItem* find(HTREEITEM handle) const;
};

TreeView* treeViewOf(HWND hWnd);
// Items in display order (children of expanded items only when `visibleOnly`).
std::vector<TreeItem*> itemsInOrder(const TreeView& tree, bool visibleOnly);

}  // namespace platform::comctl32
