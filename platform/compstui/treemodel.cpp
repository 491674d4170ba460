/*
 * Applies a user's actions to the caller's OPTITEM array and reports them to the caller's
 * callback. An action first checks that the item exists, is shown and has the right type, then
 * writes Sel or a flag straight into the array, and then may go through call(), which fills the
 * callback record and acts on the answer. The text methods read the same array, so they show a
 * callback's changes at once. setActive() stores the selections that revert() writes back, so
 * activation has to come first.
 */
#include "compstui/treemodel.h"

namespace platform::compstui {
namespace {

// LoadStringW cuts longer strings to fit, so a resource text has at most 511 characters here.
constexpr int kTextChars = 512;

// A resource id travels as a pointer whose bits above the low 16 are zero, so 0x0065 is id 101.
// Null passes this test as well, which is why text() handles null first.
bool isId(LPCWSTR psz) { return (reinterpret_cast<ULONG_PTR>(psz) >> 16) == 0; }

}  // namespace

// A null item array forces the count to 0, whatever cOptItem says, so the loops and item() never
// index it.
TreeModel::TreeModel(const COMPROPSHEETUI& sheet)
    : m_hInstCaller(sheet.hInstCaller),
      m_userData(sheet.UserData),
      m_flags(sheet.Flags),
      m_pfnCallBack(sheet.pfnCallBack),
      m_pItems(sheet.pOptItem),
      m_cItems(sheet.pOptItem ? sheet.cOptItem : 0) {
  if (sheet.pDlgPage && sheet.cDlgPage > 0) m_tabName = text(sheet.pDlgPage->pTabName);
  if (m_tabName.empty()) m_tabName = text(sheet.pOptItemName);
  // One slot per item, since setActive() and revert() index this by item number.
  m_savedSel.resize(m_cItems);
}

// Takes either a string pointer or a string id in the caller's module. Null and an id that fails
// to load both give an empty string.
std::u16string TreeModel::text(LPCWSTR psz) const {
  if (psz == nullptr) return {};
  if (!isId(psz)) return std::u16string(psz);
  WCHAR buffer[kTextChars];
  const int n = LoadStringW(m_hInstCaller, LOWORD(reinterpret_cast<ULONG_PTR>(psz)), buffer, kTextChars);
  return n > 0 ? std::u16string(buffer, static_cast<size_t>(n)) : std::u16string();
}

std::u16string TreeModel::itemName(const OPTITEM& item) const { return text(item.pName); }

std::u16string TreeModel::optionText(const OPTITEM& item, size_t option) const {
  if (!item.pOptType || option >= item.pOptType->Count || !item.pOptType->pOptParam) return {};
  // A push button's pData holds a callback, as push() uses it, and must not be read as text.
  if (item.pOptType->Type == TVOT_PUSHBUTTON) return {};
  return text(item.pOptType->pOptParam[option].pData);
}

std::u16string TreeModel::shownText(size_t index) const {
  const OPTITEM* pItem = item(index);
  if (!pItem) return {};
  std::u16string line = itemName(*pItem);
  const OPTTYPE* pType = pItem->pOptType;
  if (!pType) return line;
  switch (pType->Type) {
    case TVOT_LISTBOX:
    case TVOT_COMBOBOX:
      // A negative Sel means nothing is picked, and the line stays the bare name.
      if (pItem->Sel >= 0) line += u": " + optionText(*pItem, static_cast<size_t>(pItem->Sel));
      break;
    // Option 0 carries the text after the number: name "Copies", Sel 3 and option text "sets" give
    // "Copies: 3 sets".
    case TVOT_UDARROW: {
      std::string number = std::to_string(pItem->Sel);
      line += u": " + std::u16string(number.begin(), number.end());
      if (pType->Count > 0) line += u" " + optionText(*pItem, 0);
      break;
    }
    case TVOT_EDITBOX:
      // In an edit item the union of Sel and pSel holds the text pointer.
      if (pItem->pSel) line += u": " + std::u16string(pItem->pSel);
      break;
    default:
      break;
  }
  return line;
}

bool TreeModel::isShown(size_t index) const {
  const OPTITEM* pItem = item(index);
  if (!pItem || (pItem->Flags & OPTIF_HIDE)) return false;
  // An ancestor is the nearest earlier item of a lower level.
  BYTE level = pItem->Level;
  // Walks back from index - 1; index 0 has no ancestors and skips the loop. With levels 0, 1, 2
  // and index 2, item 1 is tested and level drops to 1, then item 0 is tested and level 0 ends the
  // walk. Siblings don't have a lower level, so they are passed over.
  for (size_t i = index; i-- > 0 && level > 0;) {
    if (m_pItems[i].Level < level) {
      if (m_pItems[i].Flags & OPTIF_HIDE) return false;
      level = m_pItems[i].Level;
    }
  }
  return true;
}

// The item's own disabled flag is tested first, so it also stops a push button marked as always
// enabled.
bool TreeModel::enabled(const OPTITEM& item) const {
  if (item.Flags & OPTIF_DISABLED) return false;
  if ((m_flags & CPSUIF_UPDATE_PERMISSION) != 0) return true;
  // Without update permission only push buttons marked so still work.
  return item.pOptType && item.pOptType->Type == TVOT_PUSHBUTTON && (item.pOptType->Style & OTS_PUSH_ENABLE_ALWAYS);
}

TreeActionResult TreeModel::refused(std::string why) const {
  TreeActionResult result;
  result.refusal = std::move(why);
  return result;
}

// Runs pfn, or the page's callback when pfn is null. With neither, the answer is
// CPSUICB_ACTION_NONE and m_lastAnswer stays as it was. The callback gets the live array and may
// edit it.
LONG TreeModel::call(WORD reason, POPTITEM pCur, LONG oldSel, _CPSUICALLBACK pfn) {
  if (!pfn) pfn = m_pfnCallBack;
  if (!pfn) return CPSUICB_ACTION_NONE;
  CPSUICBPARAM param{};
  param.cbSize = sizeof(param);
  param.Reason = reason;
  param.hDlg = m_hDlg;
  param.pOptItem = m_pItems;
  param.cOptItem = m_cItems;
  param.pCurItem = pCur;
  param.OldSel = oldSel;
  param.UserData = m_userData;
  const LONG answer = pfn(&param);
  m_lastAnswer = answer;
  // The callback marks the items it edited with OPTIF_CHANGED, and this answer says there are some
  // to collect.
  if (answer == CPSUICB_ACTION_OPTIF_CHANGED) rereadChanged();
  return answer;
}

void TreeModel::rereadChanged() {
  for (WORD i = 0; i < m_cItems; ++i) {
    if (!(m_pItems[i].Flags & OPTIF_CHANGED)) continue;
    // Cleared so that the next such answer counts just the items marked since.
    m_pItems[i].Flags &= ~OPTIF_CHANGED;
    ++m_rereads;
  }
}

TreeActionResult TreeModel::select(size_t index, LONG sel) {
  POPTITEM pItem = item(index);
  if (!pItem || !isShown(index)) return refused("the item is not shown");
  if (!enabled(*pItem)) return refused("the item is disabled");
  const OPTTYPE* pType = pItem->pOptType;
  if (!pType || !pType->pOptParam) return refused("the item has no options");
  if (pType->Type == TVOT_UDARROW) {
    // Parameter 1 of an up-down item holds the range, IconID the minimum and lParam the maximum,
    // both inclusive. The cast to LONG brings back a negative minimum such as -5. Without
    // parameter 1, 0 is the one accepted value.
    const LONG lMin = pType->Count > 1 ? static_cast<LONG>(pType->pOptParam[1].IconID) : 0;
    const LONG lMax = pType->Count > 1 ? static_cast<LONG>(pType->pOptParam[1].lParam) : 0;
    if (sel < lMin || sel > lMax) return refused("the number is out of range");
  } else if (pType->Type == TVOT_LISTBOX || pType->Type == TVOT_COMBOBOX) {
    if (sel < 0 || sel >= pType->Count) return refused("no such option");
    // Read after the range check, because sel indexes the array.
    const BYTE flags = pType->pOptParam[sel].Flags;
    if (flags & OPTPF_HIDE) return refused("the option is not shown");
    if (flags & OPTPF_DISABLED) return refused("the option is disabled");
  } else {
    return refused("the item has no options to pick");
  }
  // Kept before the write, as the callback is told the previous selection in OldSel.
  const LONG oldSel = pItem->Sel;
  pItem->Sel = sel;
  TreeActionResult result;
  result.done = true;
  if (pItem->Flags & OPTIF_CALLBACK) {
    result.called = true;
    result.answer = call(CPSUICB_REASON_SEL_CHANGED, pItem, oldSel);
  }
  return result;
}

TreeActionResult TreeModel::push(size_t index) {
  POPTITEM pItem = item(index);
  if (!pItem || !isShown(index)) return refused("the item is not shown");
  if (!pItem->pOptType || pItem->pOptType->Type != TVOT_PUSHBUTTON || !pItem->pOptType->pOptParam) {
    return refused("the item is no push button");
  }
  if (!enabled(*pItem)) return refused("the item is disabled");
  const OPTPARAM& param = pItem->pOptType->pOptParam[0];
  TreeActionResult result;
  result.done = true;
  // Other button styles count as done without a call. For this style pData is the function to run,
  // and a null pData falls back to the page's callback. OPTIF_CALLBACK plays no part here.
  if (param.Style == PUSHBUTTON_TYPE_CALLBACK) {
    result.called = true;
    result.answer = call(CPSUICB_REASON_PUSHBUTTON, pItem, pItem->Sel,
                         param.pData ? reinterpret_cast<_CPSUICALLBACK>(param.pData) : nullptr);
  }
  return result;
}

TreeActionResult TreeModel::toggleCheckBox(size_t index) {
  POPTITEM pItem = item(index);
  if (!pItem || !isShown(index)) return refused("the item is not shown");
  // pExtChkBox and pExtPush share a union, so a non-null pointer isn't enough:
  // OPTIF_EXT_IS_EXTPUSH tells which one it is.
  if (!pItem->pExtChkBox || (pItem->Flags & OPTIF_EXT_IS_EXTPUSH)) return refused("the item has no check box");
  if (pItem->Flags & (OPTIF_EXT_HIDE | OPTIF_EXT_DISABLED)) return refused("the check box is disabled");
  if (!enabled(*pItem)) return refused("the item is disabled");
  pItem->Flags ^= OPTIF_ECB_CHECKED;
  TreeActionResult result;
  result.done = true;
  if (pItem->Flags & OPTIF_CALLBACK) {
    result.called = true;
    result.answer = call(CPSUICB_REASON_ECB_CHANGED, pItem, pItem->Sel);
  }
  return result;
}

TreeActionResult TreeModel::extPush(size_t index) {
  POPTITEM pItem = item(index);
  if (!pItem || !isShown(index)) return refused("the item is not shown");
  if (!pItem->pExtPush || !(pItem->Flags & OPTIF_EXT_IS_EXTPUSH)) return refused("the item has no push extension");
  if (pItem->Flags & (OPTIF_EXT_HIDE | OPTIF_EXT_DISABLED)) return refused("the push extension is disabled");
  TreeActionResult result;
  result.done = true;
  result.called = true;
  result.answer = call(CPSUICB_REASON_EXTPUSH, pItem, pItem->Sel,
                       reinterpret_cast<_CPSUICALLBACK>(pItem->pExtPush->pfnCallBack));
  return result;
}

TreeActionResult TreeModel::focus(size_t index) {
  POPTITEM pItem = item(index);
  if (!pItem || !isShown(index)) return refused("the item is not shown");
  // Set before the callback and kept afterwards, because about(), setActive(), applyNow() and
  // revert() pass it as the current item.
  m_pFocused = pItem;
  TreeActionResult result;
  result.done = true;
  if (pItem->Flags & OPTIF_CALLBACK) {
    result.called = true;
    result.answer = call(CPSUICB_REASON_OPTITEM_SETFOCUS, pItem, pItem->Sel);
  }
  return result;
}

TreeActionResult TreeModel::about() {
  if (!(m_flags & CPSUIF_ABOUT_CALLBACK)) return refused("the page has no about callback");
  TreeActionResult result;
  result.done = result.called = true;
  // Until an item has had focus, the start of the array stands in as the current item.
  result.answer = call(CPSUICB_REASON_ABOUT, m_pFocused ? m_pFocused : m_pItems, 0);
  return result;
}

// Selections are saved before the callback runs, so revert() also undoes what the callback picks.
// Each activation replaces the earlier snapshot.
LONG TreeModel::setActive() {
  for (WORD i = 0; i < m_cItems; ++i) m_savedSel[i] = m_pItems[i].Sel;
  return call(CPSUICB_REASON_SETACTIVE, m_pFocused ? m_pFocused : m_pItems, 0);
}

LONG TreeModel::applyNow() { return call(CPSUICB_REASON_APPLYNOW, m_pFocused ? m_pFocused : m_pItems, 0); }

TreeActionResult TreeModel::revert() {
  for (WORD i = 0; i < m_cItems; ++i) {
    // Edit items keep their text pointer.
    if (m_pItems[i].pOptType && m_pItems[i].pOptType->Type == TVOT_EDITBOX) continue;
    // For the other types the union holds a number, so the saved value can go back. The callback
    // follows the loop and sees the restored items.
    m_pItems[i].Sel = m_savedSel[i];
  }
  TreeActionResult result;
  result.done = result.called = true;
  result.answer = call(CPSUICB_REASON_ITEMS_REVERTED, m_pFocused ? m_pFocused : m_pItems, 0);
  return result;
}

}  // namespace platform::compstui
