// "SysTreeView32": items inserted under a parent in order, read and changed
// with TVITEMW, deleted with their subtrees (TVN_DELETEITEMW each), and one
// caret item. TVM_SELECTITEM and the arrow keys move the caret with
// TVN_SELCHANGINGW (non-zero keeps it) and TVN_SELCHANGEDW.
#include "comctl32/treeview.h"

#include "comctl32/classes.h"

#include <algorithm>

namespace platform::comctl32 {

namespace {

// A handle is simply the item's address. One that comes from outside must go through
// TreeView::find() before it is used as a pointer.
HTREEITEM handleOf(TreeItem* item) { return reinterpret_cast<HTREEITEM>(item); }

// Returns the live list, not a copy, so inserting or erasing through it changes the tree itself. A
// null parent means the top level.
std::vector<TreeItem*>& siblingsOf(TreeView& tree, TreeItem* parent) { return parent ? parent->children : tree.roots; }

void describe(TreeItem* item, TVITEMW& out) {
  // Clearing first means a missing item is reported with a zero mask and a null handle, as when
  // the caret moves from or to nothing.
  out = {};
  if (!item) return;
  out.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
  out.hItem = handleOf(item);
  out.state = item->state;
  out.stateMask = 0xFFFF;
  // The text is lent, not copied: the pointer holds only while the item lives and its text is
  // unchanged.
  out.pszText = const_cast<LPWSTR>(item->text.c_str());
  out.lParam = item->lParam;
}

void applyFields(TreeItem& item, const TVITEMW& source) {
  if (source.mask & TVIF_TEXT) item.text = source.pszText ? source.pszText : u"";
  if (source.mask & TVIF_PARAM) item.lParam = source.lParam;
  // Only the bits named in stateMask change: an expanded item given TVIS_BOLD with a mask of
  // TVIS_BOLD stays expanded and becomes bold. TVIS_SELECTED can't be set this way, since select()
  // sets it together with the caret.
  if (source.mask & TVIF_STATE)
    item.state = (item.state & ~source.stateMask) | (source.state & source.stateMask & ~TVIS_SELECTED);
  if (source.mask & TVIF_IMAGE) item.image = source.iImage;
  if (source.mask & TVIF_SELECTEDIMAGE) item.selectedImage = source.iSelectedImage;
  if (source.mask & TVIF_CHILDREN) item.cChildren = source.cChildren;
}

LRESULT insertItem(TreeView& tree, const TVINSERTSTRUCTW* insert) {
  if (!insert) return 0;
  TreeItem* parent = nullptr;
  // Null and TVI_ROOT both mean the top level. Another handle must belong to a present item, or
  // nothing is inserted and the answer is 0.
  if (insert->hParent && insert->hParent != TVI_ROOT && !(parent = tree.find(insert->hParent))) return 0;
  auto item = std::make_unique<TreeItem>();
  item->parent = parent;
  applyFields(*item, insert->item);
  std::vector<TreeItem*>& siblings = siblingsOf(tree, parent);
  // The end is the default place. It serves TVI_LAST, an unknown handle, and an hInsertAfter item
  // that sits under a different parent.
  auto at = siblings.end();
  if (insert->hInsertAfter == TVI_FIRST) {
    at = siblings.begin();
  } else if (insert->hInsertAfter == TVI_SORT) {
    // Goes before the first sibling with a greater text, so "b" lands between "a" and "c", and an
    // equal text goes after the one already there. The comparison is by code unit, and the
    // siblings already present are not re-sorted.
    at = std::find_if(siblings.begin(), siblings.end(), [&](TreeItem* other) { return other->text > item->text; });
  } else if (TreeItem* after = tree.find(insert->hInsertAfter)) {
    auto it = std::find(siblings.begin(), siblings.end(), after);
    if (it != siblings.end()) at = it + 1;
  }
  // The address is taken before the move, which leaves `item` empty. The map owns the item from
  // then on; the sibling list, parent links and caret only point to it.
  TreeItem* raw = item.get();
  siblings.insert(at, raw);
  tree.items.emplace(raw, std::move(item));
  return reinterpret_cast<LRESULT>(raw);
}

void notifyItems(HWND hWnd, UINT code, UINT action, TreeItem* oldItem, TreeItem* newItem, LRESULT& answer) {
  NMTREEVIEWW notice = {};
  notice.action = action;
  describe(oldItem, notice.itemOld);
  describe(newItem, notice.itemNew);
  answer = notifyParent(hWnd, code, &notice.hdr);
}

// Moves the caret; false when the parent refuses.
bool select(HWND hWnd, TreeItem* item, UINT action) {
  TreeView* tree = treeViewOf(hWnd);
  // Selecting the present caret again succeeds without any notification; a missing tree gives
  // false.
  if (!tree || tree->caret == item) return tree != nullptr;
  LRESULT answer = 0;
  notifyItems(hWnd, TVN_SELCHANGINGW, action, tree->caret, item, answer);
  // A non-zero answer keeps the old caret. The tree is looked up again because the parent's
  // handler may have destroyed the window.
  if (answer != 0 || !(tree = treeViewOf(hWnd))) return false;
  // Read only now, since the handler may have moved the caret or deleted its item during the
  // notification.
  TreeItem* old = tree->caret;
  if (old) old->state &= ~TVIS_SELECTED;
  tree->caret = item;
  if (item) item->state |= TVIS_SELECTED;
  // Sent after the caret and both state bits have changed, so the handler sees the finished
  // selection. Its answer has no effect.
  notifyItems(hWnd, TVN_SELCHANGEDW, action, old, item, answer);
  return true;
}

// Deletes children before their parent: for A with children B and C the notifications come as B,
// C, A. The child list is copied because each nested call erases its item from the original, which
// would upset the loop.
void deleteSubtree(HWND hWnd, TreeView& tree, TreeItem* item) {
  for (TreeItem* child : std::vector<TreeItem*>(item->children)) deleteSubtree(hWnd, tree, child);
  LRESULT ignored = 0;
  // Told before anything is unlinked, so the parent can still read the item's text and lParam, for
  // example to free what lParam refers to.
  notifyItems(hWnd, TVN_DELETEITEMW, 0, item, nullptr, ignored);
  std::erase(siblingsOf(tree, item->parent), item);
  if (tree.caret == item) tree.caret = nullptr;
  // This frees the item, so it must come last: the lines above still use its parent link and
  // address. A deleted caret item leaves no caret and sends no selection notification.
  tree.items.erase(item);
}

LRESULT deleteItem(HWND hWnd, TreeView& tree, HTREEITEM handle) {
  // Null and TVI_ROOT both clear the whole tree, and the answer is TRUE even when it was already
  // empty.
  if (!handle || handle == TVI_ROOT) {
    for (TreeItem* root : std::vector<TreeItem*>(tree.roots)) deleteSubtree(hWnd, tree, root);
    return TRUE;
  }
  TreeItem* item = tree.find(handle);
  if (!item) return FALSE;
  deleteSubtree(hWnd, tree, item);
  return TRUE;
}

// Steps through the visible order, so moving down from an expanded item reaches its first child,
// and from a collapsed one the item after its subtree. Null at either end, and for an item hidden
// under a collapsed parent.
TreeItem* neighbour(const TreeView& tree, TreeItem* item, int step) {
  std::vector<TreeItem*> order = itemsInOrder(tree, true);
  auto it = std::find(order.begin(), order.end(), item);
  if (it == order.end()) return nullptr;
  if (step < 0) return it == order.begin() ? nullptr : *(it - 1);
  return it + 1 == order.end() ? nullptr : *(it + 1);
}

// Stays within one parent's list, unlike neighbour(). The search relies on insertItem() and
// deleteSubtree() keeping every item in the list of its own parent.
TreeItem* sibling(TreeView& tree, TreeItem* item, int step) {
  std::vector<TreeItem*>& siblings = siblingsOf(tree, item->parent);
  auto it = std::find(siblings.begin(), siblings.end(), item);
  if (step < 0) return it == siblings.begin() ? nullptr : *(it - 1);
  return it + 1 == siblings.end() ? nullptr : *(it + 1);
}

LRESULT nextItem(TreeView& tree, WPARAM code, HTREEITEM handle) {
  // Null for an unknown handle. That does no harm to the root and caret queries, which ignore the
  // handle; the relative ones then answer 0.
  TreeItem* item = tree.find(handle);
  TreeItem* found = nullptr;
  switch (code) {
    case TVGN_ROOT:
    case TVGN_FIRSTVISIBLE:
      found = tree.roots.empty() ? nullptr : tree.roots.front();
      break;
    case TVGN_CARET:
      found = tree.caret;
      break;
    case TVGN_CHILD:
      // With no item given, the first child is the first root, so a walk over the tree can start
      // from TVI_ROOT.
      if (!handle || handle == TVI_ROOT) found = tree.roots.empty() ? nullptr : tree.roots.front();
      else if (item && !item->children.empty()) found = item->children.front();
      break;
    case TVGN_NEXT:
    case TVGN_PREVIOUS:
      found = item ? sibling(tree, item, code == TVGN_NEXT ? 1 : -1) : nullptr;
      break;
    case TVGN_PARENT:
      found = item ? item->parent : nullptr;
      break;
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE:
      found = item ? neighbour(tree, item, code == TVGN_NEXTVISIBLE ? 1 : -1) : nullptr;
      break;
    default:
      break;
  }
  return reinterpret_cast<LRESULT>(found);
}

LRESULT getItem(const TreeView& tree, TVITEMW* out) {
  TreeItem* item = out ? tree.find(out->hItem) : nullptr;
  if (!item) return FALSE;
  if ((out->mask & TVIF_TEXT) && out->pszText && out->cchTextMax > 0) {
    // One place is kept for the terminator: with cchTextMax 4, "Hello" is copied as "Hel" and a
    // zero.
    size_t count = std::min(item->text.size(), static_cast<size_t>(out->cchTextMax - 1));
    std::copy_n(item->text.begin(), count, out->pszText);
    out->pszText[count] = 0;
  }
  if (out->mask & TVIF_PARAM) out->lParam = item->lParam;
  if (out->mask & TVIF_STATE) out->state = item->state & out->stateMask;
  if (out->mask & TVIF_IMAGE) out->iImage = item->image;
  if (out->mask & TVIF_SELECTEDIMAGE) out->iSelectedImage = item->selectedImage;
  // Real children always report 1. Only a childless item gives back the stored value, which lets a
  // program announce children it has not inserted yet.
  if (out->mask & TVIF_CHILDREN) out->cChildren = item->children.empty() ? item->cChildren : 1;
  return TRUE;
}

LRESULT expand(TreeView& tree, WPARAM code, HTREEITEM handle) {
  TreeItem* item = tree.find(handle);
  if (!item) return FALSE;
  // The low two bits hold the action, and flags above them are dropped, so TVE_EXPAND with
  // TVE_EXPANDPARTIAL acts as a plain expand. Toggle reverses the present state; collapse leaves
  // `open` false.
  bool open = (code & 3) == TVE_TOGGLE ? !(item->state & TVIS_EXPANDED) : (code & 3) == TVE_EXPAND;
  item->state = open ? (item->state | TVIS_EXPANDED) : (item->state & ~TVIS_EXPANDED);
  return TRUE;
}

LRESULT onKeyDown(HWND hWnd, TreeView& tree, WPARAM key) {
  NMTVKEYDOWN notice = {};
  notice.wVKey = static_cast<WORD>(key);
  notifyParent(hWnd, TVN_KEYDOWN, &notice.hdr);
  // The key notification went to the parent, whose handler may have destroyed the control. Without
  // this second lookup `tree` could refer to freed state.
  if (!(key == VK_UP || key == VK_DOWN) || !treeViewOf(hWnd)) return 0;
  // With no caret yet, either arrow goes to the first root. At the top or bottom there is no
  // target and the caret stays.
  TreeItem* target = tree.caret ? neighbour(tree, tree.caret, key == VK_UP ? -1 : 1)
                                : (tree.roots.empty() ? nullptr : tree.roots.front());
  if (target) select(hWnd, target, TVC_BYKEYBOARD);
  return 0;
}

LRESULT onMessage(HWND hWnd, TreeView& tree, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case TVM_INSERTITEMW:
      return insertItem(tree, reinterpret_cast<const TVINSERTSTRUCTW*>(lParam));
    case TVM_DELETEITEM:
      return deleteItem(hWnd, tree, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_GETNEXTITEM:
      return nextItem(tree, wParam, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_SELECTITEM: {
      TreeItem* item = tree.find(reinterpret_cast<HTREEITEM>(lParam));
      // A null handle is allowed and clears the caret, while a non-null one that matches no item
      // is refused.
      if (wParam != TVGN_CARET || (lParam && !item)) return FALSE;
      return select(hWnd, item, TVC_UNKNOWN) ? TRUE : FALSE;
    }
    case TVM_GETITEMW:
      return getItem(tree, reinterpret_cast<TVITEMW*>(lParam));
    case TVM_SETITEMW: {
      auto* source = reinterpret_cast<const TVITEMW*>(lParam);
      TreeItem* item = source ? tree.find(source->hItem) : nullptr;
      if (!item) return FALSE;
      applyFields(*item, *source);
      return TRUE;
    }
    case TVM_GETCOUNT:
      return static_cast<LRESULT>(tree.items.size());
    case TVM_EXPAND:
      return expand(tree, wParam, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_ENSUREVISIBLE:
      return tree.find(reinterpret_cast<HTREEITEM>(lParam)) ? TRUE : FALSE;
    case WM_KEYDOWN:
      // Recorded before it is handled, because a handler run from onKeyDown() may destroy the tree
      // and its key list.
      tree.keys.push_back({msg, wParam});
      return onKeyDown(hWnd, tree, wParam);
    case WM_KEYUP:
      tree.keys.push_back({msg, wParam});
      return 0;
    case WM_DESTROY:  // the parent hears of every item, as for TVM_DELETEITEM
      deleteItem(hWnd, tree, TVI_ROOT);
      return 0;
    default:
      return DefWindowProcW(hWnd, msg, wParam, lParam);
  }
}

// A parent comes before its children, and each subtree is finished before the next sibling starts.
void appendInOrder(const std::vector<TreeItem*>& level, bool visibleOnly, std::vector<TreeItem*>& out) {
  for (TreeItem* item : level) {
    out.push_back(item);
    if (!visibleOnly || (item->state & TVIS_EXPANDED)) appendInOrder(item->children, visibleOnly, out);
  }
}

}  // namespace

// Only compares the address with the map's keys and never follows it, so null, TVI_ROOT and the
// handle of a deleted item can be passed in and give null.
TreeItem* TreeView::find(HTREEITEM handle) const {
  auto* item = reinterpret_cast<TreeItem*>(handle);
  return items.count(item) ? item : nullptr;
}

std::vector<TreeItem*> itemsInOrder(const TreeView& tree, bool visibleOnly) {
  std::vector<TreeItem*> out;
  appendInOrder(tree.roots, visibleOnly, out);
  return out;
}

TreeView* treeViewOf(HWND hWnd) { return controlState<TreeView>(hWnd, WC_TREEVIEWW); }

LRESULT CALLBACK treeViewProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TreeView* tree = attachState<TreeView>(hWnd, msg);
  if (!tree) return DefWindowProcW(hWnd, msg, wParam, lParam);
  return onMessage(hWnd, *tree, msg, wParam, lParam);
}

}  // namespace platform::comctl32
