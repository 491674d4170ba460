// What the kernel-mode build imports, read from the built files' dynamic
// symbol tables: nothing that the user-mode platform defines, none of the C
// library's file, process, environment or loader calls, and nothing that no
// loaded library defines.
#include <windows.h>
#include <winddi.h>
#include <winspool.h>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

struct DynamicSymbols {
  bool read = false;
  std::set<std::string> defined;
  std::set<std::string> undefinedStrong;
  std::set<std::string> undefinedWeak;
};

DynamicSymbols readDynamicSymbols(const std::string& path) {
  DynamicSymbols symbols;
  std::ifstream in(path, std::ios::binary);
  std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (file.size() < sizeof(Elf64_Ehdr) || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0 ||
      file[EI_CLASS] != ELFCLASS64) {
    return symbols;
  }
  Elf64_Ehdr header;
  std::memcpy(&header, file.data(), sizeof(header));
  auto section = [&](size_t index) {
    Elf64_Shdr shdr{};
    size_t at = header.e_shoff + index * sizeof(Elf64_Shdr);
    if (at + sizeof(shdr) <= file.size()) std::memcpy(&shdr, file.data() + at, sizeof(shdr));
    return shdr;
  };
  for (size_t i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr table = section(i);
    if (table.sh_type != SHT_DYNSYM || table.sh_entsize != sizeof(Elf64_Sym)) continue;
    Elf64_Shdr names = section(table.sh_link);
    if (table.sh_offset + table.sh_size > file.size() || names.sh_offset + names.sh_size > file.size()) break;
    for (size_t k = 1; k < table.sh_size / sizeof(Elf64_Sym); ++k) {
      Elf64_Sym sym;
      std::memcpy(&sym, file.data() + table.sh_offset + k * sizeof(Elf64_Sym), sizeof(sym));
      if (sym.st_name >= names.sh_size) continue;
      std::string name(file.data() + names.sh_offset + sym.st_name);
      if (name.empty()) continue;
      if (sym.st_shndx != SHN_UNDEF) {
        symbols.defined.insert(name);
      } else if (ELF64_ST_BIND(sym.st_info) == STB_WEAK) {
        symbols.undefinedWeak.insert(name);
      } else {
        symbols.undefinedStrong.insert(name);
      }
    }
    symbols.read = true;
  }
  return symbols;
}

// The file of a shared object loaded into this process, by its file name.
std::string loadedLibrary(const std::string& fileName) {
  struct Search {
    std::string suffix;
    std::string path;
  } search{"/" + fileName, ""};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
        if (name.size() < s->suffix.size() || name.compare(name.size() - s->suffix.size(), s->suffix.size(), s->suffix) != 0)
          return 0;
        s->path = name;
        return 1;
      },
      &search);
  return search.path;
}

// The C library's calls that a driver loaded by the graphics engine cannot make.
const char* const kDeniedCalls[] = {
    "open",     "open64",   "openat",  "creat",    "fopen",   "fopen64", "fdopen",   "freopen",      "read",
    "write",    "pread",    "pwrite",  "close",    "fclose",  "fread",   "fwrite",   "fprintf",      "printf",
    "puts",     "stat",     "stat64",  "fstat",    "lstat",   "statx",   "__xstat",  "__fxstat",     "access",
    "unlink",   "remove",   "rename",  "mkdir",    "opendir", "readdir", "mmap",     "munmap",       "dlopen",
    "dlsym",    "dlclose",  "dlerror", "dladdr",   "getenv",  "setenv",  "putenv",   "secure_getenv", "fork",
    "vfork",    "execve",   "execvp",  "system",   "popen",   "getpid",  "syscall",  "socket",       "connect",
    "iconv_open", "setlocale", "time", "localtime", "gettimeofday", "clock_gettime", "sleep", "usleep",
};

std::string moduleFile() { return std::string(KALP_MODULE_DIR) + "/kalpdrvk.dll"; }

TEST(KernelImports, OnlyTheEngineAndTheCompilerRuntime) {
  // Both are linked into this program, so they are loaded.
  (void)&GetPrinterDataW, (void)&EngGetPrinterData;
  const std::string platformFile = loadedLibrary("libplatform.so");
  const std::string engineFile = loadedLibrary("libkalpeng.so");
  ASSERT_FALSE(platformFile.empty());
  ASSERT_FALSE(engineFile.empty());

  DynamicSymbols module = readDynamicSymbols(moduleFile());
  DynamicSymbols platform = readDynamicSymbols(platformFile);
  DynamicSymbols engine = readDynamicSymbols(engineFile);
  ASSERT_TRUE(module.read) << moduleFile();
  ASSERT_TRUE(platform.read) << platformFile;
  ASSERT_TRUE(engine.read) << engineFile;
  ASSERT_TRUE(engine.defined.count("EngWritePrinter")) << "the engine's table was read";
  ASSERT_TRUE(platform.defined.count("GetPrinterDataW")) << "the platform's table was read";

  const std::set<std::string> denied(std::begin(kDeniedCalls), std::end(kDeniedCalls));
  std::set<std::string> imports = module.undefinedStrong;
  imports.insert(module.undefinedWeak.begin(), module.undefinedWeak.end());
  for (const std::string& name : imports) {
    if (engine.defined.count(name)) continue;
    EXPECT_EQ(platform.defined.count(name), 0u) << "kalpdrvk.dll imports the user-mode platform's " << name;
    EXPECT_EQ(denied.count(name), 0u) << "kalpdrvk.dll imports the C library's " << name;
  }
  // A module-internal name left undefined would only fail when it is called.
  for (const std::string& name : module.undefinedStrong) {
    EXPECT_NE(dlsym(RTLD_DEFAULT, name.c_str()), nullptr) << "kalpdrvk.dll imports " << name
                                                          << ", which no library defines";
  }
}

TEST(KernelImports, TheEngineEntryPointsAreImported) {
  // The check above is only as good as the table it reads.
  DynamicSymbols module = readDynamicSymbols(moduleFile());
  ASSERT_TRUE(module.read);
  for (const char* name : {"EngWritePrinter", "EngGetPrinterData", "EngGetPrinterDataFileName", "EngAllocMem",
                           "EngCreateSemaphore"}) {
    EXPECT_EQ(module.undefinedStrong.count(name), 1u) << name;
  }
  for (const char* name : {"DllInitialize", "DllGetClassObject", "DllCanUnloadNow"}) {
    EXPECT_EQ(module.defined.count(name), 1u) << name;
  }
}

}  // namespace
