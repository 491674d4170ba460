// A saved state that cannot be half-read or redirected: a registry.reg cut
// anywhere or without its end mark, a link, a hard-linked file, a folder or a
// fifo at its name is refused with one line and nothing changes; a save goes
// through a temporary of its own and a failed one leaves the old file whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sim/state.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <windows.h>

#include <csignal>
#include <string>
#include <vector>

#include "fresh_machine.h"
#include "regstate_support.h"

namespace fs = std::filesystem;
using namespace regstate;

namespace {

constexpr char kCutShort[] = ": cut short: its last line is not \"; end of state\"";

void fillSome() {
  HKEY key = createKey(HKEY_LOCAL_MACHINE, u"Software\\Kalp\\Printers\\Front Desk");
  setValue(key, u"Name", REG_SZ, bytesOf(std::u16string_view(u"Front Desk\0", 11)));
  setValue(key, u"Blob", REG_BINARY, std::vector<BYTE>(100, 0x5A));
  setValue(key, u"Count", REG_DWORD, {7, 0, 0, 0});
  RegCloseKey(key);
  RegCloseKey(createKey(HKEY_CURRENT_USER, u"Software\\Kalp\\Leaf"));
}

// The machine as a test leaves it before a refused load: one marker value.
std::vector<std::string> markMachine() {
  HKEY key = createKey(HKEY_LOCAL_MACHINE, u"Software\\Marker");
  setValue(key, u"Kept", REG_DWORD, {5, 0, 0, 0});
  RegCloseKey(key);
  return dumpAll();
}

std::string savedState() {
  FreshMachine machine;
  StateFolder folder;
  fillSome();
  std::string error;
  EXPECT_TRUE(sim::saveMachineState(folder.path, error)) << error;
  return folder.read();
}

TEST(RegStateDamageTest, AFileCutAnywhereIsRefusedWhole) {
  const std::string saved = savedState();
  ASSERT_THAT(saved, testing::EndsWith("\n; end of state\n"));
  FreshMachine machine;
  StateFolder folder;
  const std::vector<std::string> before = markMachine();
  // Every cut but the one after the mark's own line feed, which loses nothing.
  for (size_t length = 0; length + 1 < saved.size(); ++length) {
    SCOPED_TRACE(testing::Message() << "cut at " << length);
    folder.write(saved.substr(0, length));
    std::string error;
    ASSERT_FALSE(sim::loadMachineState(folder.path, error));
    ASSERT_EQ(error, folder.file().string() + kCutShort);
  }
  EXPECT_EQ(dumpAll(), before);
  folder.write(saved.substr(0, saved.size() - 1));
  std::string error;
  EXPECT_TRUE(sim::loadMachineState(folder.path, error)) << error;
}

TEST(RegStateDamageTest, OnlyAFileEndingWithTheMarkLoads) {
  const std::string saved = savedState();
  const std::string body = saved.substr(0, saved.size() - std::string(kEndMark).size());
  struct Case {
    std::string text;
    bool loads;
  };
  const Case kCases[] = {
      {body, false},
      {body + "; end of stat\n", false},
      {body + "; END OF STATE\n", false},
      {body + " ; end of state\n", false},
      {body + "; end of state\n[HKEY_LOCAL_MACHINE\\Software\\After]\n", false},
      {body + "; end of state", true},
      {body + "; end of state\r\n\r\n  \n", true},
      // Hand edits that keep the last line load as before.
      {"; a comment first\n" + saved, false},
      {body + "; an administrator's note\n[HKEY_LOCAL_MACHINE\\Software\\Added]\n\"X\"=dword:1\n\n" + kEndMark, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text.substr(body.size() < c.text.size() ? body.size() : 0));
    FreshMachine machine;
    StateFolder folder;
    const std::vector<std::string> before = markMachine();
    folder.write(c.text);
    std::string error;
    EXPECT_EQ(sim::loadMachineState(folder.path, error), c.loads) << error;
    if (!c.loads) { EXPECT_EQ(dumpAll(), before); }
  }
}

// What is planted at registry.reg, given the folder and a file outside it.
enum class Planted { SymbolicLink, HardLink, Folder, Fifo };

TEST(RegStateDamageTest, ALinkOrAnotherKindOfFileAtTheNameIsRefused) {
  struct Case {
    Planted planted;
    const char* error;
  };
  const Case kCases[] = {
      {Planted::SymbolicLink, ": is a symbolic link: refused"},
      {Planted::HardLink, ": has another hard link: refused"},
      {Planted::Folder, ": is a folder: refused"},
      {Planted::Fifo, ": is not a regular file: refused"},
  };
  const std::string saved = savedState();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.error);
    FreshMachine machine;
    StateFolder folder;
    fs::create_directories(folder.path / "elsewhere");
    const fs::path outside = folder.path / "elsewhere" / "state.reg";
    std::ofstream(outside, std::ios::binary) << saved;
    std::error_code ec;
    if (c.planted == Planted::SymbolicLink) fs::create_symlink(outside, folder.file(), ec);
    if (c.planted == Planted::HardLink) fs::create_hard_link(outside, folder.file(), ec);
    if (c.planted == Planted::Folder) fs::create_directory(folder.file(), ec);
    if (c.planted == Planted::Fifo) { ASSERT_EQ(mkfifo(folder.file().c_str(), 0600), 0); }
    ASSERT_FALSE(ec) << ec.message();
    const std::vector<std::string> before = markMachine();
    std::string error;
    EXPECT_FALSE(sim::loadMachineState(folder.path, error));
    EXPECT_EQ(error, folder.file().string() + c.error);
    EXPECT_EQ(dumpAll(), before);
    // A save refuses it too and writes nothing, there or beside it.
    error.clear();
    EXPECT_FALSE(sim::saveMachineState(folder.path, error));
    EXPECT_EQ(error, folder.file().string() + c.error);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"elsewhere", "registry.reg"}));
    std::ifstream in(outside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), saved);
  }
}

TEST(RegStateDamageTest, ALinkPlantedAtATemporaryNameIsNeverWrittenThrough) {
  FreshMachine machine;
  StateFolder folder;
  fillSome();
  fs::create_directories(folder.path);
  const fs::path outside = folder.path / "outside";
  std::ofstream(outside) << "untouched";
  fs::create_symlink(outside, folder.path / "registry.reg.tmp");
  std::string error;
  ASSERT_TRUE(sim::saveMachineState(folder.path, error)) << error;
  ASSERT_TRUE(sim::saveMachineState(folder.path, error)) << error;
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"outside", "registry.reg", "registry.reg.tmp"}));
  std::ifstream in(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "untouched");
  EXPECT_TRUE(fs::is_symlink(folder.path / "registry.reg.tmp"));
  EXPECT_THAT(folder.read(), testing::EndsWith(kEndMark));
}

TEST(RegStateDamageTest, ASaveThatCannotWriteLeavesTheOldFileWhole) {
  const std::string saved = savedState();
  FreshMachine machine;
  StateFolder folder;
  folder.write(saved);
  HKEY key = createKey(HKEY_LOCAL_MACHINE, u"Software\\Big");
  setValue(key, u"Blob", REG_BINARY, std::vector<BYTE>(1 << 16, 1));
  RegCloseKey(key);
  // A full disk, played by a file size limit in a child process.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    bool saved = sim::saveMachineState(folder.path, error);
    bool named = error.rfind(folder.file().string() + ": cannot write: ", 0) == 0;
    _exit(!saved && named ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(folder.read(), saved);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"registry.reg"});
}

}  // namespace
