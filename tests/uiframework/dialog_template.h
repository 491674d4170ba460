// Small dialog templates in memory (the older DLGTEMPLATE form) for the
// framework's pages and sub-dialogs, and an item class of the tests' own that
// keeps a check state, for dialogs whose items need no control class.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace fwtest {

inline constexpr WCHAR kItemClass[] = u"FwItem";

inline LRESULT CALLBACK itemProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == 0x00F0) return GetWindowLongPtrW(hWnd, GWLP_USERDATA);  // BM_GETCHECK
  if (message == 0x00F1) {                                               // BM_SETCHECK
    SetWindowLongPtrW(hWnd, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
    return 0;
  }
  return DefWindowProcW(hWnd, message, wParam, lParam);
}

inline bool registerItemClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = itemProc;
  wc.lpszClassName = kItemClass;
  return RegisterClassExW(&wc) != 0;
}

class DialogTemplateBuilder {
 public:
  explicit DialogTemplateBuilder(DWORD style = WS_POPUP | WS_VISIBLE) : style_(style) {}
  DialogTemplateBuilder& add(WORD id, DWORD style = 0, std::u16string text = u"",
                             std::u16string cls = kItemClass) {
    items_.push_back({id, static_cast<DWORD>(style | WS_CHILD | WS_VISIBLE), std::move(text), std::move(cls)});
    return *this;
  }
  // DWORD-aligned words of the whole template.
  const std::vector<WORD>& build() {
    words_.clear();
    putDword(style_);
    putDword(0);
    words_.push_back(static_cast<WORD>(items_.size()));
    for (WORD w : {0, 0, 200, 100}) words_.push_back(w);
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the dialog class
    words_.push_back(0);  // no caption
    int y = 0;
    for (const Item& item : items_) {
      if (words_.size() % 2) words_.push_back(0);
      putDword(item.style);
      putDword(0);
      for (int w : {4, y, 60, 12}) words_.push_back(static_cast<WORD>(w));
      y += 14;
      words_.push_back(item.id);
      putText(item.cls);
      putText(item.text);
      words_.push_back(0);  // no creation data
    }
    return words_;
  }
  const DLGTEMPLATE* get() { return reinterpret_cast<const DLGTEMPLATE*>(build().data()); }

 private:
  struct Item {
    WORD id;
    DWORD style;
    std::u16string text;
    std::u16string cls;
  };
  void putDword(DWORD d) {
    words_.push_back(static_cast<WORD>(d & 0xFFFF));
    words_.push_back(static_cast<WORD>(d >> 16));
  }
  void putText(const std::u16string& text) {
    for (char16_t c : text) words_.push_back(c);
    words_.push_back(0);
  }
  DWORD style_;
  std::vector<Item> items_;
  std::vector<WORD> words_;
};

}  // namespace fwtest
