#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "fresh_machine.h"

namespace {

const char16_t kFile[] = u"C:\\Windows\\Temp\\mapped.bin";
const std::string kContent = "mapped content";

class MappingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Windows\\Temp", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    HANDLE h = CreateFileW(kFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, kContent.data(), static_cast<DWORD>(kContent.size()), &written, nullptr));
    ASSERT_TRUE(CloseHandle(h));
  }

  static HANDLE openFile(DWORD access) {
    return CreateFileW(kFile, access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  }

  static std::string fileContent() {
    HANDLE h = openFile(GENERIC_READ);
    std::string text(64, '\0');
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(h, text.data(), static_cast<DWORD>(text.size()), &read, nullptr));
    CloseHandle(h);
    text.resize(read);
    return text;
  }

  FreshMachine machine;
};

TEST_F(MappingTest, ViewOutlivesItsHandles) {
  HANDLE file = openFile(GENERIC_READ);
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(CloseHandle(mapping));
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_EQ(std::string(static_cast<const char*>(view), kContent.size()), kContent);
  EXPECT_TRUE(UnmapViewOfFile(view));
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(UnmapViewOfFile(view));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
}

TEST_F(MappingTest, CopyViewKeepsWritesToItself) {
  for (DWORD protect : {PAGE_READONLY, PAGE_WRITECOPY}) {
    HANDLE file = openFile(GENERIC_READ);
    HANDLE mapping = CreateFileMappingW(file, nullptr, protect, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_COPY, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    std::memcpy(view, "MAPPED", 6);
    EXPECT_EQ(std::string(view, kContent.size()), "MAPPED content");
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_TRUE(CloseHandle(mapping));
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(fileContent(), kContent);
  }
}

TEST_F(MappingTest, EmptyFileCannotBeMapped) {
  HANDLE file = CreateFileW(u"C:\\Windows\\Temp\\empty.bin", GENERIC_READ, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_INVALID));
  EXPECT_TRUE(CloseHandle(file));
}

TEST_F(MappingTest, RefusedMappings) {
  struct Case {
    DWORD fileAccess;
    DWORD protect;
    DWORD sizeLow;
    DWORD error;
  };
  const Case kCases[] = {
      {GENERIC_WRITE, PAGE_READONLY, 0, ERROR_ACCESS_DENIED},  // mapping reads the file
      {GENERIC_READ, PAGE_READWRITE, 0, ERROR_ACCESS_DENIED},
      {GENERIC_READ, 0x40, 0, ERROR_INVALID_PARAMETER},
      {GENERIC_READ, PAGE_READONLY, 4096, ERROR_NOT_ENOUGH_MEMORY},  // past the end of a read-only file
  };
  for (const Case& c : kCases) {
    HANDLE file = openFile(c.fileAccess);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(CreateFileMappingW(file, nullptr, c.protect, 0, c.sizeLow, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), c.error) << c.protect;
    EXPECT_TRUE(CloseHandle(file));
  }
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(CreateFileMappingW(GetProcessHeap(), nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(MappingTest, RefusedViews) {
  HANDLE file = openFile(GENERIC_READ);
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  struct Case {
    DWORD access;
    DWORD offset;
    SIZE_T bytes;
    DWORD error;
  };
  const Case kCases[] = {
      {FILE_MAP_WRITE, 0, 0, ERROR_ACCESS_DENIED},  // a read-only mapping
      {FILE_MAP_READ, 100, 0, ERROR_MAPPED_ALIGNMENT},
      {FILE_MAP_READ, 0, 4096, ERROR_ACCESS_DENIED},  // past the mapping
      {0, 0, 0, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : kCases) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(MapViewOfFile(mapping, c.access, 0, c.offset, c.bytes), nullptr);
    EXPECT_EQ(GetLastError(), c.error) << c.access << " " << c.offset;
  }
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(MapViewOfFile(file, FILE_MAP_READ, 0, 0, 0), nullptr);  // a file is not a mapping
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_TRUE(CloseHandle(mapping));
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_FALSE(CloseHandle(mapping));
}

TEST_F(MappingTest, WritableViewWritesTheFile) {
  HANDLE file = CreateFileW(kFile, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READWRITE, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  std::memcpy(view, "MAPPED", 6);
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_TRUE(CloseHandle(mapping));
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_EQ(fileContent(), "MAPPED content");
}

TEST_F(MappingTest, AnsiFormWithoutName) {
  HANDLE file = openFile(GENERIC_READ);
  HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  EXPECT_TRUE(CloseHandle(mapping));
  EXPECT_TRUE(CloseHandle(file));
}

}  // namespace
