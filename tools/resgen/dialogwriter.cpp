// Dialog templates into RT_DIALOG resources: the extended template layout of
// resfmt.h, after checking that every control lies inside its dialog and that
// no id repeats within a template.
#include <resfmt.h>

#include <cstdio>
#include <set>
#include <string>

#include "tools/resgen/writers.h"

namespace resgen {
namespace {

constexpr WORD kTypeDialog = 5;
constexpr WORD kFontWeightNormal = 400;
constexpr BYTE kCharsetShiftJis = 128;

class TemplateBytes {
 public:
  explicit TemplateBytes(std::vector<BYTE>& data) : data_(data) {}

  void byte(BYTE b) { data_.push_back(b); }
  void word(WORD w) {
    byte(static_cast<BYTE>(w & 0xff));
    byte(static_cast<BYTE>(w >> 8));
  }
  void dword(DWORD d) {
    word(static_cast<WORD>(d & 0xffff));
    word(static_cast<WORD>(d >> 16));
  }
  void text(const std::u16string& s) {
    for (char16_t c : s) word(static_cast<WORD>(c));
    word(0);
  }
  void ordinal(WORD w) {
    word(0xFFFF);
    word(w);
  }
  // The heads of resfmt.h, as laid out there (the host is little-endian too).
  template <typename Head>
  void head(const Head& h) {
    const BYTE* p = reinterpret_cast<const BYTE*>(&h);
    data_.insert(data_.end(), p, p + sizeof h);
  }
  void alignDword() {
    while (data_.size() % 4 != 0) byte(0);
  }

 private:
  std::vector<BYTE>& data_;
};

struct PredefinedClass {
  const char16_t* pszName;
  WORD wOrdinal;
};
const PredefinedClass kPredefinedClasses[] = {
    {WC_BUTTONW, DLGITEM_CLASS_BUTTON},      {WC_EDITW, DLGITEM_CLASS_EDIT},
    {WC_STATICW, DLGITEM_CLASS_STATIC},      {WC_LISTBOXW, DLGITEM_CLASS_LISTBOX},
    {u"ScrollBar", DLGITEM_CLASS_SCROLLBAR}, {WC_COMBOBOXW, DLGITEM_CLASS_COMBOBOX},
};

bool sameClassName(const std::u16string& a, const char16_t* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - u'a' + u'A');
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - u'a' + u'A');
    if (x != y) return false;
  }
  return i == a.size() && !b[i];
}

WORD predefinedOrdinal(const std::u16string& windowClass) {
  for (const PredefinedClass& c : kPredefinedClasses)
    if (sameClassName(windowClass, c.pszName)) return c.wOrdinal;
  return 0;
}

bool isPictureStatic(const ControlSpec& c) {
  const DWORD dwType = c.dwStyle & SS_TYPEMASK;
  return c.wImageId != 0 && predefinedOrdinal(c.windowClass) == DLGITEM_CLASS_STATIC &&
         (dwType == SS_ICON || dwType == SS_BITMAP);
}

// A combo box's dropped-down part may reach past the dialog; its closed field may not.
short heightOnDialog(const ControlSpec& c) {
  if (predefinedOrdinal(c.windowClass) == DLGITEM_CLASS_COMBOBOX && c.cy > kComboClosedHeight)
    return kComboClosedHeight;
  return c.cy;
}

bool checkTemplate(const DialogSpec& spec) {
  bool bSound = true;
  if (spec.controls.size() > 0xFFFF) {
    std::fprintf(stderr, "resgen: dialog %u has too many controls\n", spec.wId);
    return false;
  }
  std::set<WORD> ids;
  for (const ControlSpec& c : spec.controls) {
    const int right = c.x + c.cx, bottom = c.y + heightOnDialog(c);
    if (c.x < 0 || c.y < 0 || c.cx < 0 || c.cy < 0 || right > spec.cx || bottom > spec.cy) {
      std::fprintf(stderr, "resgen: dialog %u: control %u (%d,%d %dx%d) lies outside the dialog's %dx%d\n", spec.wId,
                   c.wId, c.x, c.y, c.cx, c.cy, spec.cx, spec.cy);
      bSound = false;
    }
    if (!ids.insert(c.wId).second) {
      std::fprintf(stderr, "resgen: dialog %u: control id %u repeats\n", spec.wId, c.wId);
      bSound = false;
    }
    if (c.windowClass.empty()) {
      std::fprintf(stderr, "resgen: dialog %u: control %u has no window class\n", spec.wId, c.wId);
      bSound = false;
    }
  }
  return bSound;
}

void writeControl(TemplateBytes& out, const ControlSpec& c) {
  out.alignDword();
  DLGITEMTEMPLATEEX_HEAD head{};
  head.helpID = 0;  // context help goes by control id
  head.exStyle = c.dwExStyle;
  head.style = c.dwStyle | WS_CHILD | (c.bHidden ? 0 : WS_VISIBLE);
  head.x = c.x;
  head.y = c.y;
  head.cx = c.cx;
  head.cy = c.cy;
  head.id = c.wId;
  out.head(head);
  if (WORD wOrdinal = predefinedOrdinal(c.windowClass))
    out.ordinal(wOrdinal);
  else
    out.text(c.windowClass);
  if (isPictureStatic(c))
    out.ordinal(c.wImageId);
  else
    out.text(c.text);
  out.word(0);  // no creation data
}

std::vector<BYTE> templateBytes(const DialogSpec& spec) {
  std::vector<BYTE> data;
  TemplateBytes out(data);
  DLGTEMPLATEEX_HEAD head{};
  head.dlgVer = 1;
  head.signature = 0xFFFF;
  head.style = spec.dwStyle | DS_SETFONT;
  head.cDlgItems = static_cast<WORD>(spec.controls.size());
  head.cx = spec.cx;  // x, y stay 0: the caller places the dialog, or it is centred
  head.cy = spec.cy;
  out.head(head);
  out.word(0);  // no menu
  out.word(0);  // the dialog class
  out.text(spec.caption);
  out.word(spec.wPointSize);
  out.word(kFontWeightNormal);
  out.byte(0);  // not italic
  out.byte(kCharsetShiftJis);
  out.text(spec.font);
  for (const ControlSpec& c : spec.controls) writeControl(out, c);
  return data;
}

}  // namespace

bool addDialogs(Variant variant, std::vector<Resource>& resources) {
  bool bSound = true;
  for (const DialogSpec& spec : dialogTemplates(variant)) {
    if (!checkTemplate(spec)) {
      bSound = false;
      continue;
    }
    resources.push_back(Resource{kTypeDialog, spec.wId, spec.wLanguage, templateBytes(spec)});
  }
  return bSound;
}

}  // namespace resgen
