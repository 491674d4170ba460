// IsBadReadPtr and IsBadWritePtr over the process's own mappings: a range is
// good when contiguous mappings with the right permission cover it.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

enum class Access { Read, Write };

struct Mapping {
  unsigned long low = 0;
  unsigned long high = 0;
  char perms[5] = {};
};

// The next line of the maps file as a mapping; the path at its end, however
// long, is skipped. False at the end of the file.
bool nextMapping(FILE* maps, Mapping& out) {
  char line[160];
  while (std::fgets(line, sizeof line, maps)) {
    bool parsed = std::sscanf(line, "%lx-%lx %4s", &out.low, &out.high, out.perms) == 3;
    bool whole = std::strchr(line, '\n') != nullptr;
    while (!whole && std::fgets(line, sizeof line, maps)) whole = std::strchr(line, '\n') != nullptr;
    if (parsed) return true;
  }
  return false;
}

// Without the mappings to look at, only NULL counts as bad.
bool rangeAccessible(uintptr_t start, uintptr_t end, Access access) {
  FILE* maps = std::fopen("/proc/self/maps", "r");
  if (!maps) return true;
  uintptr_t covered = start;  // everything below is known good
  Mapping m;
  while (covered < end && nextMapping(maps, m)) {
    if (m.high <= covered) continue;
    if (m.low > covered) break;  // a hole: the mappings are listed in address order
    bool allowed = access == Access::Read ? m.perms[0] == 'r' : m.perms[1] == 'w';
    if (!allowed) break;
    covered = m.high;
  }
  std::fclose(maps);
  return covered >= end;
}

BOOL isBad(const void* lp, UINT_PTR ucb, Access access) {
  if (ucb == 0) return FALSE;
  if (!lp) return TRUE;
  uintptr_t start = reinterpret_cast<uintptr_t>(lp);
  if (start + ucb < start) return TRUE;  // wraps past the end of the address space
  return rangeAccessible(start, start + ucb, access) ? FALSE : TRUE;
}

}  // namespace

extern "C" BOOL WINAPI IsBadReadPtr(const VOID* lp, UINT_PTR ucb) { return isBad(lp, ucb, Access::Read); }

extern "C" BOOL WINAPI IsBadWritePtr(LPVOID lp, UINT_PTR ucb) { return isBad(lp, ucb, Access::Write); }
