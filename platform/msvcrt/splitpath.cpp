#include <windows.h>

#include <string_view>

namespace {

// The runtime's component limits, terminators included.
constexpr size_t kMaxDrive = 3;
constexpr size_t kMaxDir = 256;
constexpr size_t kMaxFname = 256;
constexpr size_t kMaxExt = 256;

template <class Ch>
void put(Ch* out, std::basic_string_view<Ch> part, size_t limit) {
  if (!out) return;
  size_t n = part.size() < limit ? part.size() : limit - 1;
  part.copy(out, n);
  out[n] = 0;
}

template <class Ch>
void split(const Ch* path, Ch* drive, Ch* dir, Ch* fname, Ch* ext) {
  std::basic_string_view<Ch> rest = path ? path : std::basic_string_view<Ch>();
  std::basic_string_view<Ch> drivePart;
  if (rest.size() >= 2 && rest[1] == ':') {
    drivePart = rest.substr(0, 2);
    rest.remove_prefix(2);
  }
  const Ch seps[] = {'\\', '/', 0};
  size_t slash = rest.find_last_of(seps);
  size_t nameAt = slash == std::basic_string_view<Ch>::npos ? 0 : slash + 1;
  std::basic_string_view<Ch> name = rest.substr(nameAt);
  size_t dot = name.rfind(static_cast<Ch>('.'));
  if (dot == std::basic_string_view<Ch>::npos) dot = name.size();
  put(drive, drivePart, kMaxDrive);
  put(dir, rest.substr(0, nameAt), kMaxDir);
  put(fname, name.substr(0, dot), kMaxFname);
  put(ext, name.substr(dot), kMaxExt);
}

}  // namespace

extern "C" {

void _splitpath_w(const WCHAR* path, WCHAR* drive, WCHAR* dir, WCHAR* fname, WCHAR* ext) {
  split(path, drive, dir, fname, ext);
}

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
  split(path, drive, dir, fname, ext);
}

}  // extern "C"
