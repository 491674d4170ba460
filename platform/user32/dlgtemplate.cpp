// Reading dialog templates (user32/dlgtemplate.h). Every read is checked
// against the template's size; alignment counts from the template's start.
#include "user32/dlgtemplate.h"

#include <resfmt.h>

#include <algorithm>
#include <cstring>

namespace platform::dialog {
namespace {

constexpr WORD kOrdinalMark = 0xFFFF;
constexpr WORD kExtendedVersion = 1;

// The classic forms' fixed parts, as DLGTEMPLATE and DLGITEMTEMPLATE lay them out.
#pragma pack(push, 2)
struct ClassicHead {
  DWORD style;
  DWORD exStyle;
  WORD cdit;
  short x, y, cx, cy;
};
struct ClassicItemHead {
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;
  WORD id;
};
#pragma pack(pop)
static_assert(sizeof(ClassicHead) == 18 && sizeof(ClassicItemHead) == 18, "DLGTEMPLATE parts are 18 bytes");

// Reads forward through the template; once a read would pass the end,
// nothing more is read and ok() answers false.
class Reader {
 public:
  Reader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}

  bool ok() const { return m_ok; }

  template <class T>
  T read() {
    T value{};
    if (m_ok && m_size - m_pos >= sizeof(T)) {
      std::memcpy(&value, m_data + m_pos, sizeof(T));
      m_pos += sizeof(T);
    } else {
      m_ok = false;
    }
    return value;
  }

  void align(size_t boundary) {
    size_t aligned = (m_pos + boundary - 1) / boundary * boundary;
    if (aligned > m_size) m_ok = false;
    if (m_ok) m_pos = aligned;
  }

  // A terminated UTF-16 text; the first unit may already be read.
  std::u16string text(bool haveFirst = false, WORD first = 0) {
    std::u16string out;
    WORD unit = haveFirst ? first : read<WORD>();
    while (m_ok && unit != 0) {
      out += static_cast<char16_t>(unit);
      unit = read<WORD>();
    }
    return out;
  }

  NameOrOrdinal nameOrOrdinal() {
    NameOrOrdinal out;
    WORD first = read<WORD>();
    if (!m_ok || first == 0) return out;
    if (first == kOrdinalMark) {
      out.isOrdinal = true;
      out.ordinal = read<WORD>();
    } else {
      out.text = text(true, first);
    }
    return out;
  }

  std::vector<BYTE> bytes(size_t count) {
    if (!m_ok || m_size - m_pos < count) {
      m_ok = false;
      return {};
    }
    std::vector<BYTE> out(m_data + m_pos, m_data + m_pos + count);
    m_pos += count;
    return out;
  }

 private:
  const BYTE* m_data;
  size_t m_size;
  size_t m_pos = 0;
  bool m_ok = true;
};

void readItem(Reader& r, bool extended, DialogItemInfo& item) {
  // Each item starts on a DWORD boundary.
  r.align(4);
  if (extended) {
    auto head = r.read<DLGITEMTEMPLATEEX_HEAD>();
    item.helpID = head.helpID;
    item.exStyle = head.exStyle;
    item.style = head.style;
    item.x = head.x;
    item.y = head.y;
    item.cx = head.cx;
    item.cy = head.cy;
    item.id = head.id;
  } else {
    auto head = r.read<ClassicItemHead>();
    item.exStyle = head.exStyle;
    item.style = head.style;
    item.x = head.x;
    item.y = head.y;
    item.cx = head.cx;
    item.cy = head.cy;
    item.id = head.id;
  }
  item.windowClass = r.nameOrOrdinal();
  item.className = item.windowClass.isOrdinal ? predefinedClassName(item.windowClass.ordinal) : item.windowClass.text;
  item.title = r.nameOrOrdinal();
  // A WORD count of creation data bytes, then the bytes (WORD-aligned, as
  // they always are here). The classic form's documentation counts the WORD
  // itself in; the resource compiler and other readers do not, nor does this.
  WORD extra = r.read<WORD>();
  item.creationData = r.bytes(extra);
}

}  // namespace

std::u16string predefinedClassName(WORD ordinal) {
  switch (ordinal) {
    case DLGITEM_CLASS_BUTTON:
      return u"Button";
    case DLGITEM_CLASS_EDIT:
      return u"Edit";
    case DLGITEM_CLASS_STATIC:
      return u"Static";
    case DLGITEM_CLASS_LISTBOX:
      return u"ListBox";
    case DLGITEM_CLASS_SCROLLBAR:
      return u"ScrollBar";
    case DLGITEM_CLASS_COMBOBOX:
      return u"ComboBox";
    default:
      return {};
  }
}

bool parseTemplate(const void* pData, size_t cbData, DialogTemplateInfo& out) {
  if (!pData || cbData < 2 * sizeof(WORD)) return false;
  const BYTE* data = static_cast<const BYTE*>(pData);
  WORD version, signature;
  std::memcpy(&version, data, sizeof version);
  std::memcpy(&signature, data + sizeof version, sizeof signature);

  Reader r(data, cbData);
  DialogTemplateInfo info;
  WORD count = 0;
  info.extended = signature == kOrdinalMark;
  if (info.extended) {
    if (version != kExtendedVersion) return false;
    auto head = r.read<DLGTEMPLATEEX_HEAD>();
    info.helpID = head.helpID;
    info.exStyle = head.exStyle;
    info.style = head.style;
    count = head.cDlgItems;
    info.x = head.x;
    info.y = head.y;
    info.cx = head.cx;
    info.cy = head.cy;
  } else {
    auto head = r.read<ClassicHead>();
    info.style = head.style;
    info.exStyle = head.exStyle;
    count = head.cdit;
    info.x = head.x;
    info.y = head.y;
    info.cx = head.cx;
    info.cy = head.cy;
  }
  info.menu = r.nameOrOrdinal();
  info.windowClass = r.nameOrOrdinal();
  info.caption = r.text();  // a text only, never an ordinal
  if (info.style & DS_SETFONT) {
    info.hasFont = true;
    info.pointSize = r.read<WORD>();
    if (info.extended) {
      info.weight = r.read<WORD>();
      info.italic = r.read<BYTE>() != 0;
      info.charset = r.read<BYTE>();
    }
    info.typeface = r.text();
  }
  if (!r.ok()) return false;

  // Every item takes 18 bytes at least: a damaged count reserves no more than that.
  info.items.reserve(std::min<size_t>(count, cbData / sizeof(ClassicItemHead)));
  for (WORD i = 0; i < count && r.ok(); ++i) {
    info.items.emplace_back();
    readItem(r, info.extended, info.items.back());
  }
  if (!r.ok()) return false;
  out = std::move(info);
  return true;
}

bool findDialogTemplate(HMODULE module, LPCWSTR name, DialogTemplateInfo& out, WORD language) {
  // Language 0 (neutral) takes the usual fallbacks.
  HRSRC resource = FindResourceExW(module, RT_DIALOG, name, language);
  if (!resource) return false;
  const void* data = LockResource(LoadResource(module, resource));
  DWORD size = SizeofResource(module, resource);
  if (!data || !parseTemplate(data, size, out)) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  return true;
}

}  // namespace platform::dialog
