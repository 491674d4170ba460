// The simulation's side of the common controls and property sheets (sim/commctrl.h).
#include <sim/commctrl.h>

#include "comctl32/datetime.h"
#include "comctl32/trackbar.h"
#include "comctl32/treeview.h"
#include "comctl32/updown.h"
#include "user32/queue.h"

#include <algorithm>

namespace sim {

namespace cc = platform::comctl32;

namespace {

// What the modal loop dispatches before the user's next input.
void settle() { platform::user32::pumpMessages(); }

int depthOf(const cc::TreeItem* item) {
  int depth = 0;
  for (; item->parent; item = item->parent) ++depth;
  return depth;
}

}  // namespace

bool spin(HWND updown, int steps) {
  settle();
  if (!cc::upDownOf(updown)) return false;
  for (int i = 0; i < std::abs(steps); ++i)
    if (!cc::clickArrow(updown, steps > 0)) return false;
  return true;
}

bool dragTrack(HWND trackbar, int pos) {
  settle();
  return cc::dragThumb(trackbar, pos);
}

bool keyStep(HWND trackbar, UINT vk) {
  settle();
  if (!cc::trackBarOf(trackbar)) return false;
  SendMessageW(trackbar, WM_KEYDOWN, vk, 1);
  SendMessageW(trackbar, WM_KEYUP, vk, 0xC0000001);
  return true;
}

bool setTime(HWND dateTimePicker, int hour, int minute) {
  settle();
  return cc::editTime(dateTimePicker, hour, minute);
}

std::u16string dateTimeText(HWND dateTimePicker) {
  cc::DateTime* dt = cc::dateTimeOf(dateTimePicker);
  return dt ? cc::displayText(dateTimePicker, *dt) : std::u16string();
}

std::vector<TreeItemInfo> treeItems(HWND tree) {
  std::vector<TreeItemInfo> out;
  cc::TreeView* view = cc::treeViewOf(tree);
  if (!view) return out;
  for (cc::TreeItem* item : cc::itemsInOrder(*view, false)) {
    out.push_back({reinterpret_cast<HTREEITEM>(item), reinterpret_cast<HTREEITEM>(item->parent), depthOf(item),
                   item->text, item->lParam, item->state, item == view->caret});
  }
  return out;
}

std::vector<TreeKeyInfo> treeKeys(HWND tree) {
  std::vector<TreeKeyInfo> out;
  if (cc::TreeView* view = cc::treeViewOf(tree))
    for (const cc::TreeKey& key : view->keys) out.push_back({key.message, key.key});
  return out;
}

}  // namespace sim
