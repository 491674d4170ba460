// IsBadReadPtr and IsBadWritePtr over the process's own mappings: a range is
// good when contiguous mappings with the right permission cover it. The map
// is kept between calls and read again only when a range is not good in it,
// so memory mapped since the last reading is still found.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "kernel32/handles.h"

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

// False when the maps file cannot be read.
bool readMappings(std::vector<Mapping>& out) {
  FILE* maps = std::fopen("/proc/self/maps", "r");
  if (!maps) return false;
  out.clear();
  Mapping m;
  while (nextMapping(maps, m)) out.push_back(m);
  std::fclose(maps);
  return true;
}

// The mappings are listed in address order.
bool covered(const std::vector<Mapping>& mappings, uintptr_t start, uintptr_t end, Access access) {
  uintptr_t done = start;  // everything below is known good
  for (const Mapping& m : mappings) {
    if (done >= end) break;
    if (m.high <= done) continue;
    if (m.low > done) break;  // a hole
    bool allowed = access == Access::Read ? m.perms[0] == 'r' : m.perms[1] == 'w';
    if (!allowed) break;
    done = m.high;
  }
  return done >= end;
}

// The map as last read, for every machine of the process.
struct MappingCache {
  std::mutex lock;
  std::vector<Mapping> mappings;
};

MappingCache& mappingCache() {
  static platform::Immortal<MappingCache> instance;
  return instance.get();
}

// Without the mappings to look at, only NULL counts as bad.
bool rangeAccessible(uintptr_t start, uintptr_t end, Access access) {
  MappingCache& cache = mappingCache();
  std::lock_guard<std::mutex> lock(cache.lock);
  if (covered(cache.mappings, start, end, access)) return true;
  if (!readMappings(cache.mappings)) return true;
  return covered(cache.mappings, start, end, access);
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
