#include "prefs_bound_items.h"

#include <printoem.h>

#include <cstring>

#include "ui/dialogbase.h"
#include "ui/featureitem.h"
#include "ui/featuretable.h"
#include "ui/uicontrol.h"

namespace drvhost {
namespace {

const host::coreui::PpdModel* g_pModel = nullptr;

// The plug-in's tree items carry their keyword behind their record's size.
struct PluginItemData {
  DWORD dwSize;
  LPSTR pszKeyword;
};

// The plug-in's own settings name their options in its item table.
int tableOptionIndex(const char* keyword, WORD count, std::string_view option) {
  for (const ItemDef& def : kItemTable) {
    if (std::strcmp(def.pszKeyword, keyword) != 0 || def.bKind != ITEMKIND_LIST) continue;
    if (!def.pOptions || def.wOptionCount != count) return -1;
    for (WORD i = 0; i < count; ++i) {
      if (def.pOptions[i].pszKeyword && option == def.pOptions[i].pszKeyword) return i;
    }
    return -1;
  }
  return -1;
}

}  // namespace

void readOptionKeywordsFrom(const host::coreui::PpdModel* pModel) { g_pModel = pModel; }

const char* itemKeyword(const OPTITEM& item) {
  const auto* data = reinterpret_cast<const USERDATA*>(item.UserData);
  if (!data) return nullptr;
  if (data->dwSize == sizeof(USERDATA)) return data->pKeyWordName;
  return reinterpret_cast<const PluginItemData*>(item.UserData)->pszKeyword;
}

int optionIndex(const OPTITEM& item, std::string_view option) {
  const char* keyword = itemKeyword(item);
  if (!keyword || !item.pOptType) return -1;
  const int inTable = tableOptionIndex(keyword, item.pOptType->Count, option);
  if (inTable >= 0 || !g_pModel) return inTable;
  const host::coreui::FeatureInfo* feature = g_pModel->feature(keyword);
  if (!feature || item.pOptType->Count != feature->options.size()) return -1;
  return feature->indexOf(option);
}

// The plug-in's dialogs hold their object in DWLP_USER, its controls their
// bound items; the objects are the plug-in's, read as its headers lay them out.
const OPTITEM* boundItem(HWND dialog, HWND control) {
  const auto* pDialog = reinterpret_cast<const DialogBase*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (!pDialog || pDialog->window() != dialog) return nullptr;
  for (WORD i = 0; i < pDialog->controlCount(); ++i) {
    const UIControl* pControl = pDialog->control(i);
    if (!pControl || !pControl->hasWindow(control)) continue;
    const FeatureItem* pItem = pControl->item();
    return pItem ? pItem->item() : nullptr;
  }
  return nullptr;
}

std::u16string boundOptionText(HWND dialog, HWND control, std::string_view option) {
  const OPTITEM* pItem = boundItem(dialog, control);
  if (!pItem) return {};
  const int index = optionIndex(*pItem, option);
  if (index < 0 || !pItem->pOptType->pOptParam) return {};
  LPCWSTR name = pItem->pOptType->pOptParam[index].pData;
  if (!name || IS_INTRESOURCE(name)) return {};
  return name;
}

}  // namespace drvhost
