/*
 * Writes numbered PNG files of the sheet, of dialogs and of single controls, or does nothing when
 * no directory was given. The three public methods share one pattern: leave early when disabled,
 * take the next file name, write, and turn a failure into an error text. One counter serves the
 * three kinds, so the numbers follow the order of the calls.
 */
#include "prefs_pictures.h"

#include <sim/paint.h>

#include <algorithm>
#include <cstdio>

namespace drvhost {
namespace {

// The control's part of its top-level window as painted; NULL when none.
HBITMAP paintedControl(HWND control) {
  HWND root = GetAncestor(control, GA_ROOT);
  HBITMAP surface = sim::paintWindow(control);
  RECT rect{};
  if (!surface || !root || !GetClientRect(control, &rect)) return nullptr;
  MapWindowPoints(control, root, reinterpret_cast<POINT*>(&rect), 2);
  HDC source = CreateCompatibleDC(nullptr);
  HDC target = CreateCompatibleDC(nullptr);
  HGDIOBJ oldSource = SelectObject(source, surface);
  // Made from source after the surface is selected into it: a fresh memory DC holds a monochrome
  // bitmap, and a bitmap compatible with that would lose the colours.
  HBITMAP out = CreateCompatibleBitmap(source, rect.right - rect.left, rect.bottom - rect.top);
  HGDIOBJ oldTarget = out ? SelectObject(target, out) : nullptr;
  // The rectangle is relative to the root window by now: a 100 by 30 control at 10,20 is copied
  // from 10,20 to 0,0.
  if (out) BitBlt(target, 0, 0, rect.right - rect.left, rect.bottom - rect.top, source, rect.left, rect.top, SRCCOPY);
  // Both bitmaps are taken out of their DCs before these are deleted, which leaves the result free
  // for its next user.
  if (oldTarget) SelectObject(target, oldTarget);
  SelectObject(source, oldSource);
  DeleteDC(target);
  DeleteDC(source);
  return out;
}

// The sheet's frame is made without a size of its own: it is given room for
// its pages so that its picture shows them.
void fitFrame(HWND frame) {
  RECT client{};
  GetClientRect(frame, &client);
  LONG right = client.right;
  LONG bottom = client.bottom;
  for (HWND child = GetWindow(frame, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT rect{};
    if (!GetClientRect(child, &rect)) continue;
    MapWindowPoints(child, frame, reinterpret_cast<POINT*>(&rect), 2);
    right = std::max(right, rect.right);
    bottom = std::max(bottom, rect.bottom);
  }
  // The frame only grows; when no child reaches past the client area it is left alone.
  if (right == client.right && bottom == client.bottom) return;
  RECT window{};
  GetWindowRect(frame, &window);
  // The missing client space is added to the outer size, which keeps borders and caption: a window
  // 300 wide with a client width of 290 and a child ending at 400 becomes 410 wide.
  SetWindowPos(frame, nullptr, 0, 0, (window.right - window.left) + right - client.right,
               (window.bottom - window.top) + bottom - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

std::string PrefsPictures::next(const std::string& what, unsigned number) {
  char name[64];
  // The counter moves before the file is written, so a failed picture still uses up its number.
  // The third picture, of page 101, is "03-page-101.png".
  std::snprintf(name, sizeof name, "%02d-%s-%u.png", ++m_count, what.c_str(), number);
  return (m_dir / name).string();
}

bool PrefsPictures::written(bool ok, const std::string& path, std::string& error) {
  if (!ok) error = "cannot write the picture \"" + path + "\"";
  return ok;
}

bool PrefsPictures::page(HWND frame, unsigned templateId, std::string& error) {
  if (!enabled()) return true;
  const std::string path = next("page", templateId);
  fitFrame(frame);
  return written(sim::writeWindowPng(frame, path), path, error);
}

bool PrefsPictures::dialog(HWND dialog, unsigned templateId, std::string& error) {
  if (!enabled()) return true;
  const std::string path = next("dialog", templateId);
  return written(sim::writeWindowPng(dialog, path), path, error);
}

bool PrefsPictures::picture(HWND control, int id, std::string& error) {
  if (!enabled()) return true;
  const std::string path = next("picture", static_cast<unsigned>(id));
  auto* image = reinterpret_cast<HBITMAP>(SendMessageW(control, STM_GETIMAGE, IMAGE_BITMAP, 0));
  // This handle is the one the control displays, so it is not deleted here, unlike the painted
  // copy below.
  if (image) return written(sim::writePng(image, path), path, error);
  HBITMAP painted = paintedControl(control);
  const bool ok = painted && sim::writePng(painted, path);
  if (painted) DeleteObject(painted);
  return written(ok, path, error);
}

}  // namespace drvhost
