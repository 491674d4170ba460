// Ghostscript as the consumer of a printed job's PostScript: whether it runs
// without error, and how many sheets a raster device puts out for it.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace e2e {

inline std::string ghostscript() {
  for (const char* path : {"/usr/bin/gs", "/usr/local/bin/gs"}) {
    if (access(path, X_OK) == 0) return path;
  }
  return "";
}

// A folder of its own for one test's files, removed with it.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& name)
      : m_path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(m_path);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return m_path; }
  std::filesystem::path write(const std::string& name, const std::string& bytes) const {
    std::ofstream(m_path / name, std::ios::binary | std::ios::trunc) << bytes;
    return m_path / name;
  }

 private:
  std::filesystem::path m_path;
};

// gs with `arguments` in batch mode: its exit status and what it printed.
inline std::pair<int, std::string> runGhostscript(const std::string& gs, const std::string& arguments) {
  const std::string command = gs + " -q -dSAFER -dBATCH -dNOPAUSE " + arguments + " 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "cannot run gs"};
  std::array<char, 4096> chunk{};
  size_t got = 0;
  while ((got = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) output.append(chunk.data(), got);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// The sheets a low-resolution raster device puts out for the PostScript, copies
// included (one file each); -1 when gs fails.
inline int renderedSheets(const std::string& gs, const std::string& postscript) {
  ScratchDir dir("e2e-sheets");
  const auto job = dir.write("job.ps", postscript);
  const auto [status, output] =
      runGhostscript(gs, "-sDEVICE=pbmraw -r10 -sOutputFile=" + (dir.path() / "sheet-%d.pbm").string() + " " +
                             job.string());
  if (status != 0 || output.find("Error") != std::string::npos) return -1;
  int sheets = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().filename().string().starts_with("sheet-")) ++sheets;
  }
  return sheets;
}

}  // namespace e2e
