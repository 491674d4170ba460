// drvhost prefs --image DIR: PNG pictures of what a user sees, numbered in
// the order shown: NN-page-TEMPLATE.png (the sheet with that page), NN-dialog-
// TEMPLATE.png, and NN-picture-ID.png for a clicked picture control (its
// bitmap, else the control as painted).
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace drvhost {

class PrefsPictures {
 public:
  // An empty dir writes nothing.
  explicit PrefsPictures(std::filesystem::path dir) : m_dir(std::move(dir)) {}

  bool enabled() const { return !m_dir.empty(); }
  // False with the reason when a file could not be written.
  bool page(HWND frame, unsigned templateId, std::string& error);
  bool dialog(HWND dialog, unsigned templateId, std::string& error);
  bool picture(HWND control, int id, std::string& error);

 private:
  std::string next(const std::string& what, unsigned number);
  bool written(bool ok, const std::string& path, std::string& error);

  std::filesystem::path m_dir;
  int m_count = 0;
};

}  // namespace drvhost
