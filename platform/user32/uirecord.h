// What the headless user interface records for tests: help calls, shell
// calls, cursors set and where the drivers put the mouse. Per machine.
#pragma once

#include <windows.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace platform::user32 {

struct HelpCallRecord {
  HWND window = nullptr;
  std::u16string file;
  UINT command = 0;
  ULONG_PTR data = 0;
  bool html = false;
  std::vector<DWORD> pairs;  // {control id, help id} pairs of the map commands
  DWORD helpId = 0;          // the help id the call would show
};

struct ShellCallRecord {
  HWND window = nullptr;
  std::u16string verb, file, parameters, directory;
  int show = 0;
  bool ansi = false;
};

struct CursorRecord {
  HCURSOR cursor = nullptr;
  HINSTANCE module = nullptr;  // where it was loaded from (NULL: the system's)
  WORD id = 0;                 // its resource id; 0 when not known
};

struct UiRecords {
  std::mutex lock;
  std::vector<HelpCallRecord> help;
  std::vector<ShellCallRecord> shell;
  std::vector<CursorRecord> cursors;
  HCURSOR current = nullptr;
  std::map<HCURSOR, std::pair<HINSTANCE, WORD>> loaded;
  POINT mouse = {0, 0};
  int liveActivationContexts = 0;
};

UiRecords& uiRecords();

// LoadCursorW's and LoadImageW's cursors, for the records of SetCursor.
void noteCursorLoaded(HCURSOR cursor, HINSTANCE module, LPCWSTR name);

}  // namespace platform::user32
