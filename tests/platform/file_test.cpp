/*
 * Checks the Win32 file calls by their return values, their last-error codes and the content they
 * leave behind. Each test works in C:\Data on a machine of its own, and the helpers that write and
 * read whole files go through the same calls as the tests. Share modes therefore apply to the
 * helpers too, and a handle that does not share must be closed before the content is read back.
 * What is prepared or checked outside those calls, such as links and the stored spelling of a
 * name, goes through the host path and std::filesystem. Many tests are tables whose rows run in
 * order on one file, and some rows build on the state left by the row before.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fresh_machine.h"

namespace {
namespace fs = std::filesystem;

// Stored as the last error before a call, so that a code left by an earlier call cannot pass for
// the result. Where ERROR_SUCCESS is expected after it, the call must have written that itself.
constexpr DWORD kSentinelError = 0xBEEF;
constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
const char16_t kDir[] = u"C:\\Data";
const char16_t kFile[] = u"C:\\Data\\report.txt";

class FileTest : public ::testing::Test {
 protected:
  // Writing needs an existing folder, since opening a file does not create one. A fatal failure
  // here makes googletest skip the test body.
  void SetUp() override { ASSERT_TRUE(CreateDirectoryW(kDir, nullptr)); }

  // The caller owns the handle and must close it; a failed open gives INVALID_HANDLE_VALUE and
  // leaves its code in the last error.
  static HANDLE open(const char16_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags = 0) {
    return CreateFileW(path, access, share, nullptr, disposition, flags, nullptr);
  }

  // Replaces any earlier content. Share mode 0 makes this fail while another handle with data
  // access is open. The assertions return from this helper only, so after a failure the calling
  // test still runs on.
  static void writeFile(const char16_t* path, const std::string& text) {
    HANDLE h = open(path, GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
    ASSERT_EQ(written, text.size());
    ASSERT_TRUE(CloseHandle(h));
  }

  // Returns "<missing>" for any open that fails, so a sharing conflict looks the same as an absent
  // file. An empty file gives an empty string.
  static std::string readFile(const char16_t* path) {
    HANDLE h = open(path, GENERIC_READ, kShareAll, OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    // One read of at most 4096 bytes; longer content would come back cut.
    std::string text(4096, '\0');
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(h, text.data(), static_cast<DWORD>(text.size()), &read, nullptr));
    EXPECT_TRUE(CloseHandle(h));
    // Drops the padding, so that comparisons see just the bytes that were read.
    text.resize(read);
    return text;
  }

  // Translates a path of the simulated machine to the host's, for steps that std::filesystem does.
  fs::path host(const char16_t* path) {
    fs::path result;
    EXPECT_TRUE(machine->toHostPath(path, result));
    return result;
  }

  // googletest builds a new fixture object for each test, so each one starts with its own machine.
  FreshMachine machine;
};

// Pairs the five dispositions with a file that is absent and one that is present. CREATE_ALWAYS
// and OPEN_ALWAYS succeed on a present file and still report ERROR_ALREADY_EXISTS, so the last
// error alone does not tell failure from success.
TEST_F(FileTest, Dispositions) {
  struct Case {
    DWORD disposition;
    bool exists;
    bool opens;
    DWORD error;
    const char* contentAfter;
  };
  const Case kCases[] = {
      {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "<missing>"},
      {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "<missing>"},
      {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << " exists " << c.exists);
    // The result is ignored because the file may not be there, as in the first row.
    DeleteFileW(kFile);
    if (c.exists) writeFile(kFile, "old");
    // Set after the preparation, whose own calls may change the last error.
    SetLastError(kSentinelError);
    HANDLE h = open(kFile, kReadWrite, 0, c.disposition);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
    if (h != INVALID_HANDLE_VALUE) {
      // The handle was opened with share mode 0. Left open, it would make readFile below return
      // "<missing>".
      EXPECT_TRUE(CloseHandle(h));
    }
    EXPECT_EQ(readFile(kFile), c.contentAfter);
  }
}

// A missing folder gives ERROR_PATH_NOT_FOUND, where a missing last name gives
// ERROR_FILE_NOT_FOUND. The creating dispositions do not make the folder either.
TEST_F(FileTest, MissingFolderIsPathNotFound) {
  for (DWORD disposition : {CREATE_NEW, CREATE_ALWAYS, OPEN_EXISTING, OPEN_ALWAYS, TRUNCATE_EXISTING}) {
    SetLastError(kSentinelError);
    EXPECT_EQ(open(u"C:\\Data\\missing\\x.txt", kReadWrite, 0, disposition), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND)) << disposition;
  }
}

TEST_F(FileTest, BadArgumentsAndNames) {
  struct Case {
    // An owning string, so that the table can build the long path: 8 characters of folder and 260
    // of name make 268, more than MAX_PATH.
    std::u16string path;
    DWORD access;
    DWORD disposition;
    DWORD error;
  };
  // The dispositions 0 and 6 lie just outside the valid range of 1 to 5. Relative, network and
  // overlong paths count as paths not found, while a forbidden character in the name is
  // ERROR_INVALID_NAME.
  const Case kCases[] = {
      {kFile, kReadWrite, 0, ERROR_INVALID_PARAMETER},
      {kFile, kReadWrite, 6, ERROR_INVALID_PARAMETER},
      {kFile, GENERIC_READ, TRUNCATE_EXISTING, ERROR_INVALID_PARAMETER},  // truncation needs write access
      {u"", kReadWrite, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
      {u"report.txt", kReadWrite, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
      {u"\\\\server\\share\\x.txt", kReadWrite, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
      {u"C:\\Data\\" + std::u16string(260, u'a'), kReadWrite, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
      {u"C:\\Data\\a<b.txt", kReadWrite, CREATE_ALWAYS, ERROR_INVALID_NAME},
      {u"C:\\Data\\a?.txt", kReadWrite, CREATE_ALWAYS, ERROR_INVALID_NAME},
      {u"C:\\Data\\a:b", kReadWrite, CREATE_ALWAYS, ERROR_INVALID_NAME},
      {kDir, GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},  // a folder is not a file
  };
  for (const Case& c : kCases) {
    SetLastError(kSentinelError);
    EXPECT_EQ(open(c.path.c_str(), c.access, 0, c.disposition), INVALID_HANDLE_VALUE);
    // The length stands in for the path in the message, since a UTF-16 string does not print to a
    // narrow stream.
    EXPECT_EQ(GetLastError(), c.error) << c.disposition << " " << c.path.size();
  }
  EXPECT_EQ(CreateFileW(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
}

// Two opens fit together when each one's access is covered by the other's share mode. In the
// second row the second handle wants to write but the first shares reading only, so it fails; in
// the fourth the first handle writes and the second does not share that.
TEST_F(FileTest, ShareModesAmongOpenHandles) {
  struct Case {
    DWORD firstAccess, firstShare, secondAccess, secondShare;
    bool secondOpens;
  };
  const DWORD R = GENERIC_READ, W = GENERIC_WRITE, SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE;
  const Case kCases[] = {
      {R, SR, R, SR, true},
      {R, SR, W, SR, false},           // the first does not share writing
      {R, SR | SW, W, SR, true},
      {W, SR | SW, R, SR, false},      // the second does not allow the first's writing
      {R | W, 0, R, SR | SW, false},   // share 0: nobody else
      {R | W, SR | SW, R | W, SR | SW, true},
      {R, SR, R, 0, false},            // the second wants the file alone
      {0, 0, R | W, 0, true},          // an open without data access takes no part
      {R, kShareAll, 0, 0, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.firstAccess << "/" << c.firstShare << " then " << c.secondAccess << "/"
                                    << c.secondShare);
    // OPEN_ALWAYS creates the file in the first row and finds it again in the later ones.
    HANDLE first = open(kFile, c.firstAccess, c.firstShare, OPEN_ALWAYS);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    SetLastError(kSentinelError);
    HANDLE second = open(kFile, c.secondAccess, c.secondShare, OPEN_EXISTING);
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens);
    if (second != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(second));
    } else {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    // Closing must also release the first handle's claim on the file, which the next open depends
    // on.
    EXPECT_TRUE(CloseHandle(first));
    // Once the first is closed, the second always opens.
    HANDLE again = open(kFile, c.secondAccess, c.secondShare, OPEN_EXISTING);
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    CloseHandle(again);
  }
}

TEST_F(FileTest, SharingViolationLeavesContentAlone) {
  writeFile(kFile, "keep");
  HANDLE first = open(kFile, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(first, INVALID_HANDLE_VALUE);
  // This open shares everything, so the refusal comes from the first handle, which shares reading
  // only. CREATE_ALWAYS would empty the file, so sharing has to be checked before truncation.
  EXPECT_EQ(open(kFile, GENERIC_WRITE, kShareAll, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_TRUE(CloseHandle(first));
  EXPECT_EQ(readFile(kFile), "keep");
}

TEST_F(FileTest, DeleteNeedsShareDelete) {
  struct Case {
    DWORD share;
    bool deletes;
  };
  for (const Case& c : {Case{FILE_SHARE_READ | FILE_SHARE_WRITE, false}, Case{kShareAll, true}}) {
    // Written anew for each row, so the second starts from the same content.
    writeFile(kFile, "x");
    HANDLE h = open(kFile, GENERIC_READ, c.share, OPEN_EXISTING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    SetLastError(kSentinelError);
    EXPECT_EQ(DeleteFileW(kFile), c.deletes);
    if (!c.deletes) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    // The handle must still close normally in the row where the name was deleted while it was
    // open.
    EXPECT_TRUE(CloseHandle(h));
  }
}

TEST_F(FileTest, FilePointerAndSize) {
  writeFile(kFile, "hello world");
  HANDLE h = open(kFile, kReadWrite, 0, OPEN_EXISTING);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // A value other than 0 shows that the high half is really written.
  DWORD high = 7;
  EXPECT_EQ(GetFileSize(h, &high), 11u);
  EXPECT_EQ(high, 0u);

  struct Case {
    LONG distance;
    DWORD method;
    DWORD position;
  };
  const Case kCases[] = {{6, FILE_BEGIN, 6}, {-2, FILE_CURRENT, 4}, {-5, FILE_END, 6}, {20, FILE_BEGIN, 20},
                         {0, FILE_END, 11}};
  // The rows share one file pointer and must keep their order: 6 from the start, then 6 - 2 = 4,
  // then 11 - 5 = 6, then 20, then 11. Position 20 is past the end, yet the last row shows the
  // file did not grow.
  for (const Case& c : kCases) EXPECT_EQ(SetFilePointer(h, c.distance, nullptr, c.method), c.position);

  EXPECT_EQ(SetFilePointer(h, 6, nullptr, FILE_BEGIN), 6u);
  char buffer[16] = {};
  DWORD read = 0;
  // Asks for 16 bytes with 5 left. A short read is a success and the count tells how much arrived.
  ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &read, nullptr));
  EXPECT_EQ(std::string(buffer, read), "world");
  ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &read, nullptr));  // end of file
  EXPECT_EQ(read, 0u);

  SetLastError(kSentinelError);
  // From 11 a move of -100 would end below 0. The call fails and leaves the pointer in place,
  // which the zero move below reads back.
  EXPECT_EQ(SetFilePointer(h, -100, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 11u);  // unchanged
  // 3 is one past FILE_END, the last valid method.
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, 3), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  LONG highPart = 1;  // 4 GiB: only the pointer moves, the file stays small
  // The position is 1 * 2^32 + 16: the low half is returned and the high half comes back through
  // the pointer.
  EXPECT_EQ(SetFilePointer(h, 16, &highPart, FILE_BEGIN), 16u);
  // The call has to clear the error left above. A low half may equal INVALID_SET_FILE_POINTER, and
  // callers then tell success by NO_ERROR.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  EXPECT_EQ(highPart, 1);
  // The high part is input and output: 0 asks for no move, and the call then stores the current
  // high half, 1, in it.
  highPart = 0;
  EXPECT_EQ(SetFilePointer(h, 0, &highPart, FILE_CURRENT), 16u);
  EXPECT_EQ(highPart, 1);
  EXPECT_EQ(GetFileSize(h, nullptr), 11u);
  EXPECT_TRUE(FlushFileBuffers(h));
  EXPECT_TRUE(CloseHandle(h));
}

TEST_F(FileTest, InformationByHandleCountsNames) {
  writeFile(kFile, "hello world");
  HANDLE h = open(kFile, GENERIC_READ, kShareAll, OPEN_EXISTING);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  BY_HANDLE_FILE_INFORMATION info{};
  ASSERT_TRUE(GetFileInformationByHandle(h, &info));
  EXPECT_EQ(info.nFileSizeLow, 11u);
  EXPECT_EQ(info.nFileSizeHigh, 0u);
  EXPECT_EQ(info.nNumberOfLinks, 1u);
  EXPECT_EQ(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  // A nonzero high half shows that a time was filled in, without depending on the clock.
  EXPECT_NE(info.ftLastWriteTime.dwHighDateTime, 0u);
  // The second name is made on the host while the handle stays open, so the next query must read
  // the count afresh and not repeat the value from the open.
  fs::create_hard_link(host(kFile), host(kFile).parent_path() / "second-name.txt");
  ASSERT_TRUE(GetFileInformationByHandle(h, &info));
  EXPECT_EQ(info.nNumberOfLinks, 2u);
  EXPECT_FALSE(GetFileInformationByHandle(h, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_FALSE(GetFileInformationByHandle(INVALID_HANDLE_VALUE, &info));
}

TEST_F(FileTest, AccessOfTheHandleIsEnforced) {
  writeFile(kFile, "data");
  HANDLE reader = open(kFile, GENERIC_READ, kShareAll, OPEN_EXISTING);
  HANDLE writer = open(kFile, GENERIC_WRITE, kShareAll, OPEN_EXISTING);
  char buffer[4] = {};
  // 99 makes it visible that a refused write sets the count to 0.
  DWORD count = 99;
  SetLastError(kSentinelError);
  EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(count, 0u);
  SetLastError(kSentinelError);
  EXPECT_FALSE(ReadFile(writer, buffer, sizeof buffer, &count, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // Flushing needs write access, so the read-only handle is refused here as well.
  EXPECT_FALSE(FlushFileBuffers(reader));
  EXPECT_TRUE(CloseHandle(reader));
  EXPECT_TRUE(CloseHandle(writer));
  EXPECT_EQ(readFile(kFile), "data");
}

TEST_F(FileTest, BadHandles) {
  HANDLE h = open(kFile, kReadWrite, 0, CREATE_ALWAYS);
  ASSERT_TRUE(CloseHandle(h));
  int notAHandle = 0;
  // A closed handle, the two usual invalid values, the address of a local variable, and a heap
  // handle, which is real but belongs to no file. All must be refused with an error and without a
  // crash.
  for (HANDLE bad : {h, INVALID_HANDLE_VALUE, HANDLE(nullptr), HANDLE(&notAHandle), GetProcessHeap()}) {
    char buffer[4];
    DWORD count = 0;
    SetLastError(kSentinelError);
    EXPECT_FALSE(CloseHandle(bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(kSentinelError);
    EXPECT_FALSE(ReadFile(bad, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(WriteFile(bad, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(SetFilePointer(bad, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetFileSize(bad, nullptr), INVALID_FILE_SIZE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
}

TEST_F(FileTest, PathsMatchWithoutCase) {
  // The stored name mixes cases on purpose, so the lookups below cannot succeed by exact match.
  writeFile(u"C:\\Data\\Report.TXT", "case");
  EXPECT_EQ(readFile(u"c:\\DATA\\report.txt"), "case");
  EXPECT_EQ(readFile(u"C:/data/REPORT.txt"), "case");
  // CREATE_NEW must see the differently spelled name as taken; otherwise two files would differ by
  // case alone.
  EXPECT_EQ(open(u"C:\\data\\REPORT.TXT", kReadWrite, 0, CREATE_NEW), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  // The host keeps the spelling from creation. Case is ignored in the lookup and not by rewriting
  // names.
  EXPECT_TRUE(fs::exists(host(u"C:\\Data") / "Report.TXT"));
}

// A link planted at a log's name must neither be followed nor have its target touched.
TEST_F(FileTest, OpenReparsePointRefusesLinks) {
  // Spelled differently from the planted "Debug.LOG", so the link must also be noticed when it is
  // found without regard to case.
  const char16_t kLog[] = u"C:\\Data\\debug.log";
  writeFile(u"C:\\Data\\victim.txt", "precious");
  fs::create_symlink(host(u"C:\\Data\\victim.txt"), host(kDir) / "Debug.LOG");
  // A link to nothing: following it with OPEN_ALWAYS would create nowhere.txt, which is checked
  // below.
  fs::create_symlink(host(kDir) / "nowhere.txt", host(kDir) / "dangling.log");

  struct Case {
    const char16_t* path;
    DWORD disposition;
    DWORD error;
  };
  // CREATE_NEW reports ERROR_FILE_EXISTS because the link already takes the name. The other
  // dispositions get as far as the link and fail with ERROR_CANT_ACCESS_FILE.
  const Case kCases[] = {
      {kLog, OPEN_ALWAYS, ERROR_CANT_ACCESS_FILE},
      {kLog, CREATE_ALWAYS, ERROR_CANT_ACCESS_FILE},
      {kLog, OPEN_EXISTING, ERROR_CANT_ACCESS_FILE},
      {kLog, TRUNCATE_EXISTING, ERROR_CANT_ACCESS_FILE},
      {kLog, CREATE_NEW, ERROR_FILE_EXISTS},
      {u"C:\\Data\\dangling.log", OPEN_ALWAYS, ERROR_CANT_ACCESS_FILE},
  };
  for (const Case& c : kCases) {
    SetLastError(kSentinelError);
    HANDLE h = open(c.path, GENERIC_WRITE, FILE_SHARE_READ, c.disposition, FILE_FLAG_OPEN_REPARSE_POINT);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE) << c.disposition;
    EXPECT_EQ(GetLastError(), c.error) << c.disposition;
  }
  // CREATE_ALWAYS and TRUNCATE_EXISTING would have emptied the target, had either followed the
  // link.
  EXPECT_EQ(readFile(u"C:\\Data\\victim.txt"), "precious");
  EXPECT_FALSE(fs::exists(host(kDir) / "nowhere.txt"));
  EXPECT_TRUE(GetFileAttributesW(kLog) & FILE_ATTRIBUTE_REPARSE_POINT);

  // Without the flag a link is followed, as Windows follows one.
  EXPECT_EQ(readFile(kLog), "precious");
  // A plain file at the name opens with the flag.
  HANDLE plain = open(u"C:\\Data\\plain.log", GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS, FILE_FLAG_OPEN_REPARSE_POINT);
  EXPECT_NE(plain, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(plain));
}

TEST_F(FileTest, Attributes) {
  writeFile(kFile, "x");
  struct Case {
    const char16_t* path;
    DWORD set;    // bits that must be set
    DWORD clear;  // bits that must be clear
  };
  const Case kCases[] = {
      {kDir, FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_REPARSE_POINT},
      {u"C:\\", FILE_ATTRIBUTE_DIRECTORY, 0},
      {kFile, 0, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT},
  };
  for (const Case& c : kCases) {
    DWORD attributes = GetFileAttributesW(c.path);
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    // Comparing with the whole mask demands every bit in it; a mask of 0 demands nothing.
    EXPECT_EQ(attributes & c.set, c.set);
    EXPECT_EQ(attributes & c.clear, 0u);
  }
  struct Missing {
    const char16_t* path;
    DWORD error;
  };
  // The last row uses a file as if it were a folder, which counts as a path not found.
  for (const Missing& m : {Missing{u"C:\\Data\\none.txt", ERROR_FILE_NOT_FOUND},
                           Missing{u"C:\\None\\none.txt", ERROR_PATH_NOT_FOUND},
                           Missing{u"C:\\Data\\report.txt\\x", ERROR_PATH_NOT_FOUND}}) {
    SetLastError(kSentinelError);
    EXPECT_EQ(GetFileAttributesW(m.path), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), m.error);
  }
}

TEST_F(FileTest, CreateDirectoryErrors) {
  struct Case {
    const char16_t* path;
    bool creates;
    DWORD error;
  };
  // The second row needs the folder made by the first and names it in another case. The third
  // shows that a missing parent is not created along the way.
  const Case kCases[] = {
      {u"C:\\Data\\Sub", true, ERROR_SUCCESS},
      {u"C:\\data\\sub", false, ERROR_ALREADY_EXISTS},
      {u"C:\\Missing\\Sub", false, ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : kCases) {
    // Starting from ERROR_SUCCESS lets the successful row pass whether or not the call writes the
    // last error.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(CreateDirectoryW(c.path, nullptr), c.creates);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

TEST_F(FileTest, DeleteFileErrors) {
  writeFile(kFile, "x");
  struct Case {
    const char16_t* path;
    bool deletes;
    DWORD error;
  };
  // Order matters: the second row finds the file gone because the first deleted it.
  const Case kCases[] = {
      {kFile, true, ERROR_SUCCESS},
      {kFile, false, ERROR_FILE_NOT_FOUND},
      {u"C:\\Missing\\x.txt", false, ERROR_PATH_NOT_FOUND},
      {kDir, false, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : kCases) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(DeleteFileW(c.path), c.deletes);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

TEST_F(FileTest, CopyFile) {
  const char16_t kCopy[] = u"C:\\Data\\copy.txt";
  writeFile(kFile, "original");
  // TRUE means fail if the target exists, so the same call is refused the second time and the old
  // copy must survive it.
  ASSERT_TRUE(CopyFileW(kFile, kCopy, TRUE));
  EXPECT_EQ(readFile(kCopy), "original");
  writeFile(kFile, "second");
  SetLastError(kSentinelError);
  EXPECT_FALSE(CopyFileW(kFile, kCopy, TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(readFile(kCopy), "original");
  EXPECT_TRUE(CopyFileW(kFile, kCopy, FALSE));
  EXPECT_EQ(readFile(kCopy), "second");
  EXPECT_FALSE(CopyFileW(u"C:\\Data\\none.txt", kCopy, FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(CopyFileW(kFile, kFile, FALSE));  // onto itself: the source is open for reading
  // The refused copy must not have emptied its own source.
  EXPECT_EQ(readFile(kFile), "second");
}

TEST_F(FileTest, DeleteOnClose) {
  HANDLE h = open(kFile, kReadWrite, kShareAll, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // The name stays visible while the handle is open and disappears with the close.
  EXPECT_NE(GetFileAttributesW(kFile), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(GetFileAttributesW(kFile), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileTest, AnsiForms) {
  HANDLE h = CreateFileA("C:\\Data\\ansi.txt", kReadWrite, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(h));
  // The file made through the narrow call is found through the wide one, again without regard to
  // case.
  EXPECT_EQ(readFile(u"C:\\Data\\ANSI.TXT"), "");
  EXPECT_NE(GetFileAttributesA("c:\\data\\ansi.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(DeleteFileA("C:\\Data\\ansi.txt"));
  EXPECT_EQ(GetFileAttributesA("C:\\Data\\ansi.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
