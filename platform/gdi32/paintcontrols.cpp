// The standard classes' looks, drawn from what each control answers to its
// messages (never from its internals).
#include "gdi32/painter.h"

#include <algorithm>
#include <string>

namespace platform::gdi {
namespace {

// Control messages, by value: the painter reads any implementation of them.
constexpr UINT kBmGetCheck = 0x00F0;
constexpr UINT kCbGetCurSel = 0x0147;
constexpr UINT kCbGetLbText = 0x0148;
constexpr UINT kCbGetLbTextLen = 0x0149;
constexpr UINT kCbGetItemData = 0x0150;
constexpr UINT kLbGetCurSel = 0x0188;
constexpr UINT kLbGetText = 0x0189;
constexpr UINT kLbGetTextLen = 0x018A;
constexpr UINT kLbGetCount = 0x018B;
constexpr UINT kStmGetIcon = 0x0171;
constexpr UINT kStmGetImage = 0x0173;
constexpr UINT kTbmGetPos = 0x0400;
constexpr UINT kTbmGetRangeMin = 0x0401;
constexpr UINT kTbmGetRangeMax = 0x0402;
constexpr UINT kTvmGetNextItem = 0x110A;
constexpr UINT kTvmGetItem = 0x113E;
constexpr WPARAM kTvgnParent = 0x0003;
constexpr WPARAM kTvgnFirstVisible = 0x0005;
constexpr WPARAM kTvgnNextVisible = 0x0006;
constexpr WPARAM kTvgnCaret = 0x0009;
constexpr UINT kTvifText = 0x0001;
constexpr int kTreeIndent = 12;
constexpr UINT kEmGetPasswordChar = 0x00D2;
constexpr UINT kWmGetFont = 0x0031;
constexpr UINT kWmDrawItem = 0x002B;
constexpr UINT kOdtComboBox = 3;
constexpr UINT kOdaDrawEntire = 1;
constexpr UINT kOdsDisabled = 0x0004;
constexpr UINT kOdsComboBoxEdit = 0x1000;
constexpr DWORD kSsNoPrefix = 0x0080;
constexpr int kBoxSize = 13;
constexpr int kArrowWidth = 17;

// The record of WM_DRAWITEM, as the owner reads it.
struct DrawItem {
  // The owner reads this memory as a DRAWITEMSTRUCT, so the order and types of the fields must
  // stay as they are.
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
};

// The record of TVM_GETITEMW, as the caller reads it.
struct TreeItem {
  // The control reads and fills this memory as a TVITEMW, so the order and types of the fields
  // must stay as they are.
  UINT mask;
  void* hItem;
  UINT state;
  UINT stateMask;
  WCHAR* pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
};

// SendMessageW returns after the message is handled, which is why callers can pass pointers to
// their own locals in l.
LRESULT send(HWND h, UINT m, WPARAM w = 0, LPARAM l = 0) { return SendMessageW(h, m, w, l); }

// Asks for the length first, then for the text. A length of zero or below, which includes the
// error answer for a bad index, gives an empty string.
std::u16string itemText(HWND h, UINT lenMsg, UINT textMsg, LRESULT index) {
  LRESULT length = send(h, lenMsg, static_cast<WPARAM>(index));
  if (length <= 0) return {};
  // One character more than the length, because the control also writes a terminator.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  LRESULT got = send(h, textMsg, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  // Cuts off the terminator, and keeps to the smaller of the two answers in case the control's
  // text and length disagree.
  text.resize(got > 0 ? static_cast<size_t>(std::min(got, length)) : 0);
  return text;
}

// A system colour brush belongs to the system, so it is not deleted here, unlike the solid brushes
// made in checkMark and drawArrowBox.
void fill(HDC dc, RECT r, int sysColor) { FillRect(dc, &r, GetSysColorBrush(sysColor)); }

void text(HDC dc, const PaintedWindow& w, std::u16string s, RECT r, UINT format, COLORREF color = CLR_INVALID) {
  // Keeps the highlight or face colour that the caller has already filled in behind the letters.
  SetBkMode(dc, TRANSPARENT);
  // Disabled wins over any colour passed in; CLR_INVALID stands for the button text colour.
  SetTextColor(dc, w.disabled ? GetSysColor(COLOR_GRAYTEXT) : color == CLR_INVALID ? GetSysColor(COLOR_BTNTEXT) : color);
  DrawTextW(dc, s.data(), static_cast<int>(s.size()), &r, format);
}

void useFont(HDC dc, HWND hwnd) {
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(send(hwnd, kWmGetFont));
  // The font stays selected in the DC, and both the text output and the row heights of lists and
  // trees depend on it.
  SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
}

// A sunken white field, grey when disabled or read-only.
RECT field(HDC dc, const PaintedWindow& w, int width, int height, bool grey = false) {
  RECT r = {0, 0, width, height};
  fill(dc, r, w.disabled || grey ? COLOR_BTNFACE : COLOR_WINDOW);
  DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
  // What is left inside the two pixel edge: a 100 by 20 field gives {2, 2, 98, 18}.
  return {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
}

void checkMark(HDC dc, int x, int y, COLORREF color) {
  for (int i = 0; i < 7; ++i) {
    // The mark is seven columns, each three pixels high. Their tops lie 4, 5, 6, 7, 6, 5 and 4
    // pixels below y, a short stroke down and a longer one up.
    int yy = i < 3 ? y + 4 + i : y + 8 - (i - 2);
    RECT r = {x + 2 + i, yy, x + 3 + i, yy + 3};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
}

// A round box: its ring in the shadow colour, a dot of ink when checked.
void radioMark(HDC dc, int top, bool disabled, COLORREF dot) {
  // A dot of CLR_INVALID means unchecked, and the centre then gets the inside colour.
  const COLORREF inside = GetSysColor(disabled ? COLOR_BTNFACE : COLOR_WINDOW), ring = GetSysColor(COLOR_BTNSHADOW);
  for (int y = 0; y < kBoxSize - 1; ++y) {
    for (int x = 0; x < kBoxSize - 1; ++x) {
      // Distances are doubled because the centre of the 12 by 12 grid falls between pixels: dx
      // runs from -11 to 11 in steps of 2. The limit of 144 is thus a radius of 6 pixels, and 20
      // leaves a dot of 4 by 4 pixels.
      int dx = 2 * x - (kBoxSize - 2), dy = 2 * y - (kBoxSize - 2), d = dx * dx + dy * dy;
      // Corner pixels are left alone, so the background shows around the circle.
      if (d > 144) continue;
      COLORREF c = d > 90 ? ring : (dot != CLR_INVALID && d <= 20) ? dot : inside;
      SetPixel(dc, x, top + y, c);
    }
  }
}

void drawButton(HDC dc, const PaintedWindow& w, int width, int height) {
  // The button types are numbers in the low style bits, not separate flags, so they are compared
  // whole.
  const DWORD type = w.style & BS_TYPEMASK;
  RECT all = {0, 0, width, height};
  if (type == BS_GROUPBOX) {
    SIZE size = {};
    GetTextExtentPoint32W(dc, w.text.data(), static_cast<int>(w.text.size()), &size);
    // Starts at half the caption's height, so that the top line runs through the middle of the
    // caption.
    RECT frame = {0, size.cy / 2, width, height};
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (!w.text.empty()) {
      // Blanks the frame line behind the caption, so it must come after DrawEdge and before the
      // text. A caption 40 pixels wide clears 8 to 52 and is drawn from 10, which leaves a gap of
      // 2 on both sides.
      RECT label = {8, 0, 8 + size.cx + 4, size.cy};
      fill(dc, label, COLOR_BTNFACE);
      text(dc, w, w.text, {10, 0, width, size.cy}, DT_LEFT | DT_SINGLELINE);
    }
    return;
  }
  const bool check = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
  const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
  if (check || radio) {
    // Centres the box vertically: a height of 21 puts it at 4.
    int top = (height - kBoxSize) / 2;
    LRESULT state = send(w.hwnd, kBmGetCheck);
    COLORREF ink = GetSysColor(w.disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    if (radio) {
      radioMark(dc, top, w.disabled, state == 1 ? ink : CLR_INVALID);
    } else {
      RECT box = {0, top, kBoxSize, top + kBoxSize};
      fill(dc, box, w.disabled ? COLOR_BTNFACE : COLOR_WINDOW);
      DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT);
      if (state == 1) checkMark(dc, 1, top, ink);
    }
    text(dc, w, w.text, {kBoxSize + 4, 0, width, height}, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    return;
  }
  fill(dc, all, COLOR_BTNFACE);
  RECT edge = all;
  if (type == BS_DEFPUSHBUTTON) {
    FrameRect(dc, &edge, GetSysColorBrush(COLOR_WINDOWFRAME));
    // The dark frame takes the outermost pixel, so the raised edge moves in by one.
    edge = {1, 1, width - 1, height - 1};
  }
  DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
  // Centred in the whole button and not in edge, so the label sits in the same place with or
  // without the default frame.
  text(dc, w, w.text, all, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
}

void drawEdit(HDC dc, const PaintedWindow& w, int width, int height) {
  RECT inner = field(dc, w, width, height, (w.style & ES_READONLY) != 0);
  std::u16string shown = w.text;
  if (w.style & ES_PASSWORD) {
    LRESULT mask = send(w.hwnd, kEmGetPasswordChar);
    // One mask character replaces each UTF-16 unit, so the length is kept. A control that answers
    // 0 gets an asterisk.
    shown.assign(shown.size(), mask ? static_cast<char16_t>(mask) : u'*');
  }
  // DT_NOPREFIX because this is content, not a label: an '&' in it must show as itself.
  text(dc, w, shown, inner, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, GetSysColor(COLOR_WINDOWTEXT));
}

void drawArrowBox(HDC dc, RECT r, bool up, bool disabled) {
  fill(dc, r, COLOR_BTNFACE);
  RECT e = r;
  DrawEdge(dc, &e, EDGE_RAISED, BF_RECT);
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  HBRUSH brush = CreateSolidBrush(GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  // Three rows, 1, 3 and 5 pixels wide, starting at the tip. The tip is at cy - 1 for an up arrow
  // and at cy + 1 for a down arrow, and the rows widen away from it.
  for (int i = 0; i < 3; ++i) {
    int y = up ? cy - 1 + i : cy + 1 - i;
    RECT line = {cx - i, y, cx + i + 1, y + 1};
    FillRect(dc, &line, brush);
  }
  DeleteObject(brush);
}

void drawCombo(HDC dc, const PaintedWindow& w, int width, int height) {
  RECT inner = field(dc, w, width, height);
  // In a combo 100 pixels wide the arrow takes 81 to 98 and the item 2 to 81. The max stops the
  // arrow at the field's left edge when the control is narrower than that, which leaves the item
  // no width.
  RECT arrow = {std::max<LONG>(inner.left, inner.right - kArrowWidth), inner.top, inner.right, inner.bottom};
  drawArrowBox(dc, arrow, false, w.disabled);
  RECT item = {inner.left, inner.top, arrow.left, inner.bottom};
  LRESULT sel = send(w.hwnd, kCbGetCurSel);
  if (w.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
    // The field and arrow are already drawn; the parent paints the item into the same DC. With no
    // selection sel is negative, so itemID becomes the unsigned form of -1 and itemData is 0.
    DrawItem di = {kOdtComboBox, static_cast<UINT>(GetWindowLongPtrW(w.hwnd, GWLP_ID)), static_cast<UINT>(sel),
                   kOdaDrawEntire, kOdsComboBoxEdit | (w.disabled ? kOdsDisabled : 0u), w.hwnd, dc, item,
                   sel >= 0 ? static_cast<ULONG_PTR>(send(w.hwnd, kCbGetItemData, static_cast<WPARAM>(sel))) : 0};
    SendMessageW(GetParent(w.hwnd), kWmDrawItem, di.CtlID, reinterpret_cast<LPARAM>(&di));
    return;
  }
  // A negative index means that nothing is selected, and the field stays empty.
  if (sel >= 0)
    text(dc, w, itemText(w.hwnd, kCbGetLbTextLen, kCbGetLbText, sel), {item.left + 1, item.top, item.right, item.bottom},
         DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, GetSysColor(COLOR_WINDOWTEXT));
}

void drawList(HDC dc, const PaintedWindow& w, int width, int height) {
  RECT inner = field(dc, w, width, height);
  TEXTMETRICW tm = {};
  GetTextMetricsW(dc, &tm);
  LRESULT count = send(w.hwnd, kLbGetCount), sel = send(w.hwnd, kLbGetCurSel);
  int y = inner.top;
  // Stops at the bottom of the field, so a long list is not queried beyond the rows that show. A
  // negative count, the error answer, draws no rows.
  for (LRESULT i = 0; i < count && y < inner.bottom; ++i, y += tm.tmHeight) {
    RECT row = {inner.left, y, inner.right, y + tm.tmHeight};
    bool selected = i == sel;
    // The highlight goes down before the text, which is drawn transparently over it.
    if (selected) fill(dc, row, COLOR_HIGHLIGHT);
    text(dc, w, itemText(w.hwnd, kLbGetTextLen, kLbGetText, i), {row.left + 2, row.top, row.right, row.bottom},
         DT_LEFT | DT_SINGLELINE | DT_NOPREFIX, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  }
}

std::u16string treeText(HWND h, LRESULT item) {
  WCHAR buffer[260] = {};
  TreeItem query{};
  query.mask = kTvifText;
  // Item handles travel as message results and become pointers again here.
  query.hItem = reinterpret_cast<void*>(item);
  query.pszText = buffer;
  // Tells the control how much room there is, terminator included, so longer text is cut to fit
  // the buffer.
  query.cchTextMax = static_cast<int>(std::size(buffer));
  if (!send(h, kTvmGetItem, 0, reinterpret_cast<LPARAM>(&query))) return {};
  return buffer;
}

int treeDepth(HWND h, LRESULT item) {
  int depth = 0;
  // Counts the steps up to the root, so a root item has depth 0. The limit of 64 ends the walk
  // even if a control's parent answers go round in a circle.
  for (LRESULT at = send(h, kTvmGetNextItem, kTvgnParent, item); at && depth < 64;
       at = send(h, kTvmGetNextItem, kTvgnParent, at)) {
    ++depth;
  }
  return depth;
}

// The visible items' texts, one a row, indented by depth; the caret's highlighted.
void drawTree(HDC dc, const PaintedWindow& w, int width, int height) {
  RECT inner = field(dc, w, width, height);
  TEXTMETRICW tm = {};
  GetTextMetricsW(dc, &tm);
  // Zero when there is no caret item; the loop runs on non-zero items, so none is then
  // highlighted.
  const LRESULT caret = send(w.hwnd, kTvmGetNextItem, kTvgnCaret);
  int y = inner.top;
  for (LRESULT item = send(w.hwnd, kTvmGetNextItem, kTvgnFirstVisible); item && y < inner.bottom;
       item = send(w.hwnd, kTvmGetNextItem, kTvgnNextVisible, item), y += tm.tmHeight) {
    // An item at depth 2 starts at 2 + 2 + 24 = 28, and its highlight begins there too, not at the
    // field's edge.
    const int x = inner.left + 2 + kTreeIndent * treeDepth(w.hwnd, item);
    RECT row = {x, y, inner.right, y + tm.tmHeight};
    const bool selected = item == caret;
    if (selected) fill(dc, row, COLOR_HIGHLIGHT);
    text(dc, w, treeText(w.hwnd, item), {row.left + 1, row.top, row.right, row.bottom},
         DT_LEFT | DT_SINGLELINE | DT_NOPREFIX, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  }
}

void drawImage(HDC dc, const PaintedWindow& w) {
  const DWORD type = w.style & SS_TYPEMASK;
  if (type == SS_ICON) {
    HICON icon = reinterpret_cast<HICON>(send(w.hwnd, kStmGetIcon));
    // Asked second, for a control that does not answer STM_GETICON.
    if (!icon) icon = reinterpret_cast<HICON>(send(w.hwnd, kStmGetImage, IMAGE_ICON));
    if (icon) DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    return;
  }
  HBITMAP bitmap = reinterpret_cast<HBITMAP>(send(w.hwnd, kStmGetImage, IMAGE_BITMAP));
  BITMAP bm = {};
  // The size comes from the bitmap itself, so a handle that GetObjectW cannot describe ends the
  // drawing here.
  if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm)) return;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap);
  BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, source, 0, 0, SRCCOPY);
  // The control still owns the bitmap. It has to leave this DC before the DC goes, because
  // DeleteObject refuses a bitmap that is marked as selected.
  SelectObject(source, old);
  DeleteDC(source);
}

void drawStatic(HDC dc, const PaintedWindow& w, int width, int height) {
  const DWORD type = w.style & SS_TYPEMASK;
  RECT all = {0, 0, width, height};
  switch (type) {
    case SS_ETCHEDHORZ:
      DrawEdge(dc, &all, EDGE_ETCHED, BF_TOP);
      return;
    case SS_ETCHEDVERT:
      DrawEdge(dc, &all, EDGE_ETCHED, BF_LEFT);
      return;
    case SS_ETCHEDFRAME:
      DrawEdge(dc, &all, EDGE_ETCHED, BF_RECT);
      return;
    case SS_BLACKRECT:
      fill(dc, all, COLOR_WINDOWFRAME);
      return;
    case SS_ICON:
    case SS_BITMAP:
      drawImage(dc, w);
      return;
    case SS_OWNERDRAW:
      return;
    default:
      break;
  }
  UINT format = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
  // Without DT_SINGLELINE the text starts at the top and line feeds begin new lines in these
  // types; SS_LEFTNOWORDWRAP gives up just the wrapping at spaces.
  if (type != SS_LEFTNOWORDWRAP) format |= DT_WORDBREAK;
  if (w.style & kSsNoPrefix) format |= DT_NOPREFIX;
  text(dc, w, w.text, all, format);
}

void drawTrackbar(HDC dc, const PaintedWindow& w, int width, int height) {
  RECT channel = {4, height / 2 - 2, width - 4, height / 2 + 2};
  DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT);
  LRESULT low = send(w.hwnd, kTbmGetRangeMin), high = send(w.hwnd, kTbmGetRangeMax), pos = send(w.hwnd, kTbmGetPos);
  // The distance the thumb's left edge can travel: the width less a margin of 4 on both sides and
  // the thumb's own 10, and at least 1.
  int span = std::max(1, width - 8 - 10);
  // An empty range would divide by zero, so the thumb then stays at the left. With a width of 118
  // the travel is 100: position 5 of 0 to 10 puts the thumb at 54, and position 10 at 104, ending
  // at the channel's right edge.
  int x = 4 + (high > low ? static_cast<int>((pos - low) * span / (high - low)) : 0);
  RECT thumb = {x, 2, x + 10, height - 2};
  fill(dc, thumb, COLOR_BTNFACE);
  DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
}

}  // namespace

void drawControl(HDC dc, const PaintedWindow& w, int width, int height) {
  // Comes before the dispatch because the drawing functions measure and write with whatever font
  // the DC holds.
  useFont(dc, w.hwnd);
  const std::u16string& c = w.className;
  // Compares class names without regard to ASCII case by setting bit 0x20 on both sides, so
  // "BUTTON" matches "Button". The length check comes first and keeps the loop within name.
  auto is = [&](const char16_t* name) {
    if (c.size() != std::char_traits<char16_t>::length(name)) return false;
    for (size_t i = 0; i < c.size(); ++i)
      if ((c[i] | 0x20) != (name[i] | 0x20)) return false;
    return true;
  };
  if (is(u"Button")) return drawButton(dc, w, width, height);
  if (is(u"Edit")) return drawEdit(dc, w, width, height);
  if (is(u"ComboBox")) return drawCombo(dc, w, width, height);
  if (is(u"ListBox")) return drawList(dc, w, width, height);
  if (is(u"SysTreeView32")) return drawTree(dc, w, width, height);
  if (is(u"Static")) return drawStatic(dc, w, width, height);
  if (is(u"msctls_trackbar32")) return drawTrackbar(dc, w, width, height);
  if (is(u"msctls_updown32")) {
    // The halves meet at height / 2, so an odd height gives the extra pixel to the lower one: 21
    // splits into 10 and 11.
    drawArrowBox(dc, {0, 0, width, height / 2}, true, w.disabled);
    drawArrowBox(dc, {0, height / 2, width, height}, false, w.disabled);
    return;
  }
  if (is(u"SysDateTimePick32")) {
    RECT inner = field(dc, w, width, height);
    text(dc, w, w.text, {inner.left + 1, inner.top, inner.right, inner.bottom}, DT_LEFT | DT_SINGLELINE | DT_VCENTER,
         GetSysColor(COLOR_WINDOWTEXT));
  }
}

}  // namespace platform::gdi
