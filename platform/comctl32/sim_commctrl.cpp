// The simulation's side of the common controls and property sheets (sim/commctrl.h).
#include <sim/commctrl.h>

#include "comctl32/datetime.h"
#include "comctl32/sheet.h"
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

// A sheet marked closed counts as no sheet, so the press and select calls can't act on one that is
// already ending. sheetInfo() looks it up without this filter and can still read it.
cc::Sheet* openSheetOf(HWND sheet) {
  cc::Sheet* found = cc::sheetOf(sheet);
  return found && !found->closed ? found : nullptr;
}

SheetInfo toInfo(const cc::SheetSnapshot& snap) {
  SheetInfo info;
  info.frame = snap.frame;
  info.open = snap.open;
  info.caption = snap.caption;
  for (const cc::PageSnapshot& page : snap.pages)
    info.pages.push_back({page.title, page.templateId, page.created, page.window, page.changed});
  info.current = snap.current;
  info.changedSent = snap.changedSent;
  info.applyEnabled = snap.applyEnabled;
  info.helpEnabled = snap.helpEnabled;
  info.cancelEnabled = snap.cancelEnabled;
  info.applied = snap.applied;
  info.cancelled = snap.cancelled;
  for (const cc::SheetMessage& msg : snap.received) info.messages.push_back({msg.message, msg.wParam, msg.lParam});
  return info;
}

// Runs one user action on an open sheet and passes on the action's own answer; false when there is
// no such sheet. The lookup comes after settle() because a dispatched message may close the sheet,
// and a pointer taken earlier could be stale.
template <class Action>
bool onSheet(HWND sheet, Action action) {
  settle();
  cc::Sheet* found = openSheetOf(sheet);
  return found && action(*found);
}

// Counts the parent links above the item: a root gives 0, a child of a root's child gives 2.
int depthOf(const cc::TreeItem* item) {
  int depth = 0;
  for (; item->parent; item = item->parent) ++depth;
  return depth;
}

}  // namespace

// One arrow click per step, upwards for a positive count: -3 clicks the down arrow three times and
// 0 clicks nothing but still answers true. A handler may destroy the control between clicks, which
// ends the loop with false.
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
  // Bits 31 and 30 mark a key release as Windows reports it, with a repeat count of 1. The result
  // is true even for a key the trackbar ignores.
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
  // Passing false walks into collapsed items too. The handles given out are the item addresses,
  // the same values the TVM_* messages take.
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

void onPropertySheet(std::function<void(HWND sheet)> script) { cc::sheetScripts().push_back(std::move(script)); }

size_t pendingSheetScripts() { return cc::sheetScripts().size(); }

std::vector<std::string> sheetFailures() { return cc::sheetFailures(); }

HWND openSheet() {
  std::vector<cc::Sheet*>& open = cc::openSheets();
  return open.empty() ? nullptr : open.back()->frame;
}

HWND lastSheet() { return cc::lastSheetFrame(); }

bool sheetInfo(HWND sheet, SheetInfo& out) {
  if (cc::Sheet* found = cc::sheetOf(sheet)) {
    out = toInfo(cc::snapshotOf(*found));
    return true;
  }
  // A sheet that has ended is no longer found by its window, so its saved snapshot answers
  // instead. `out` stays untouched when neither place knows the sheet.
  for (const cc::SheetSnapshot& snap : cc::endedSheets()) {
    if (snap.frame != sheet) continue;
    out = toInfo(snap);
    return true;
  }
  return false;
}

bool selectPage(HWND sheet, int index) {
  return onSheet(sheet, [&](cc::Sheet& found) { return cc::selectPage(found, index, true); });
}

bool selectPage(HWND sheet, std::u16string_view title) {
  return onSheet(sheet, [&](cc::Sheet& found) {
    // The title must match exactly, and the first page that has it wins when two share one.
    for (size_t i = 0; i < found.pages.size(); ++i)
      if (found.pages[i]->title() == title) return cc::selectPage(found, static_cast<int>(i), true);
    return false;
  });
}

bool pressOk(HWND sheet) { return onSheet(sheet, [](cc::Sheet& found) { return cc::pressOk(found); }); }
bool pressApply(HWND sheet) { return onSheet(sheet, [](cc::Sheet& found) { return cc::pressApply(found, true); }); }
bool pressCancel(HWND sheet) {
  return onSheet(sheet, [](cc::Sheet& found) { return cc::pressCancel(found, true); });
}
bool pressHelp(HWND sheet) { return onSheet(sheet, [](cc::Sheet& found) { return cc::pressHelp(found, true); }); }

}  // namespace sim
