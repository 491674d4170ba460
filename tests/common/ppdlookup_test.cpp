// Printer description lookups: the mapped PPD file, its product name, the
// "FeatureKeyword" records in printer data, and the hard-disk decision with
// the real model library bound.
#include <windows.h>
#include <winspool.h>

#include <sim/modules.h>
#include <sim/spooler.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/devmode.h"
#include "common/ppdlookup.h"
#include "core_harness.h"
#include "test_printer.h"

namespace {

constexpr char16_t kPrinter[] = u"KALP 4150";
constexpr char16_t kDriver[] = u"KALP 4150 PS";
constexpr char16_t kPpdName[] = u"TVTEST.PPD";
constexpr char kProduct[] = "Color Lumaprint 4150D";
constexpr char kHeader[] = "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n";

// The core's strings name the real model library, which is bound from the core's folder.
const RESOURCE_ENTRY kModelStrings[] = {
    STRING_RESOURCE(1, 1041, u"Software\\Tevra\\Tevra PostScript Printer Driver\\"),
    STRING_RESOURCE(2, 1041, u"kalpdrvj"),
};
const RESOURCE_TABLE kModelTable = {2, kModelStrings};

std::string ppdWithProduct(const std::string& line) { return kHeader + line + "*NickName: \"Tevra 4150D PS\"\n"; }

// Keyword, NUL, option, NUL, line feed per record; the list ends with a NUL.
std::string featureRecords(const std::vector<std::pair<std::string, std::string>>& records) {
  std::string bytes;
  for (const auto& [keyword, option] : records) {
    bytes.append(keyword).push_back('\0');
    bytes.append(option).push_back('\0');
    bytes.push_back('\n');
  }
  bytes.push_back('\0');
  return bytes;
}

class PpdLookupTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(core.attached()); }

  std::u16string ppdPath() const { return core.winDir() + kPpdName; }
  void writeFile(const std::u16string& winPath, const std::string& content) {
    std::ofstream out(coretest::hostPath(winPath), std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
  }
  void writePpd(const std::string& content) { writeFile(ppdPath(), content); }
  void store(const char16_t* name, DWORD type, const void* data, DWORD size) { printer.setData(name, type, data, size); }
  // The records and, unless told otherwise, their exact size.
  void storeFeatures(const std::string& records, std::optional<DWORD> declaredSize = std::nullopt) {
    store(u"FeatureKeyword", REG_BINARY, records.data(), static_cast<DWORD>(records.size()));
    DWORD size = declaredSize.value_or(static_cast<DWORD>(records.size()));
    store(u"FeatureKeywordSize", REG_DWORD, &size, sizeof(size));
  }
  std::optional<std::string> option(const char* keyword, DWORD cbBuf = 64) {
    std::vector<char> buffer(cbBuf + 1, '#');
    if (!getFeatureKeywordValue(printer, keyword, buffer.data(), cbBuf)) {
      EXPECT_EQ(buffer[0], '#') << "a refused option writes nothing";
      return std::nullopt;
    }
    return std::string(buffer.data());
  }

  // A private heap with a maximum, as "MaxHeapSize" gives one: no lookup may
  // take more than the printer data it reads.
  coretest::CoreHarness core{coretest::Settings().maxHeap(16u << 20), {}, &kModelTable};
  TestPrinter printer{{.name = kPrinter, .driver = kDriver, .dataFile = kPpdName}};
};

TEST_F(PpdLookupTest, PpdPathIsTheDriversDataFile) {
  WCHAR path[MAX_PATH] = {};
  ASSERT_TRUE(getPpdPath(printer, path));
  EXPECT_EQ(std::u16string(path), ppdPath());
  EXPECT_FALSE(getPpdPath(nullptr, path));
}

TEST_F(PpdLookupTest, ProductNameFromTheDescription) {
  struct Case {
    const char* what;
    std::optional<std::string> content;  // nullopt: no file
    const char* name;                    // nullptr: not found
  };
  std::string atPageEnd = kHeader;
  atPageEnd.resize(4096 - std::strlen("\n*Product: \"(Colo"), ' ');
  const Case kCases[] = {
      {"product line not first", ppdWithProduct("*Product: \"(Color Lumaprint 4150D)\"\n"), kProduct},
      {"first of two product lines", ppdWithProduct("*Product: \"(First)\"\n*Product: \"(Second)\"\n"), "First"},
      {"CR LF line ends", "*PPD-Adobe: \"4.3\"\r\n*Product: \"(Color Lumaprint 4150D)\"\r\n", kProduct},
      {"no blank behind the colon", ppdWithProduct("*Product:\"(Tight)\"\n"), "Tight"},
      {"empty name", ppdWithProduct("*Product: \"()\"\n"), ""},
      {"product line first", "*Product: \"(Color Lumaprint 4150D)\"\n*NickName: \"x\"\n", nullptr},
      {"no product line", ppdWithProduct(""), nullptr},
      {"quote on the next line", ppdWithProduct("*Product: (Color)\n\"(Lumaprint)\"\n"), nullptr},
      {"unterminated value at the end", std::string(kHeader) + "*Product: \"(Color Lumaprint", nullptr},
      {"quote as the last byte", std::string(kHeader) + "*Product: \"", nullptr},
      {"key as the last bytes", std::string(kHeader) + "*Product", nullptr},
      {"value cut at the page end", atPageEnd + "\n*Product: \"(Colo", nullptr},
      {"empty file", std::string(), nullptr},
      {"missing file", std::nullopt, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(coretest::hostPath(ppdPath()));
    if (c.content) writePpd(*c.content);
    char name[256] = "unchanged";
    DWORD length = sizeof(name);
    BOOL found = getPpdProductName(printer, name, &length);
    EXPECT_EQ(found != FALSE, c.name != nullptr);
    if (c.name != nullptr) {
      EXPECT_STREQ(name, c.name);
      EXPECT_EQ(length, std::strlen(c.name));
    } else {
      EXPECT_STREQ(name, "unchanged");
      EXPECT_EQ(length, sizeof(name));
    }
  }
}

// The model's description and the test description of the source tree.
TEST_F(PpdLookupTest, ProductNameOfTheShippedDescriptions) {
  for (const char* fileName : {"TVLP4150.PPD", "QVTEST.PPD"}) {
    SCOPED_TRACE(fileName);
    std::filesystem::copy_file(std::filesystem::path(KALP_PPD_DIR) / fileName, coretest::hostPath(ppdPath()),
                               std::filesystem::copy_options::overwrite_existing);
    char name[256] = {};
    DWORD length = sizeof(name);
    ASSERT_TRUE(getPpdProductName(printer, name, &length));
    EXPECT_STREQ(name, kProduct);
    EXPECT_EQ(length, std::strlen(kProduct));
  }
}

TEST_F(PpdLookupTest, ProductNameNeedsRoomForItsTerminator) {
  writePpd(ppdWithProduct("*Product: \"(Color Lumaprint 4150D)\"\n"));
  const DWORD n = static_cast<DWORD>(std::strlen(kProduct));
  char name[64] = "unchanged";
  DWORD length = n;
  EXPECT_FALSE(getPpdProductName(printer, name, &length));
  EXPECT_EQ(length, n);
  EXPECT_STREQ(name, "unchanged");
  length = n + 1;
  EXPECT_TRUE(getPpdProductName(printer, name, &length));
  EXPECT_EQ(length, n);
  EXPECT_STREQ(name, kProduct);
  EXPECT_FALSE(getPpdProductName(nullptr, name, &length));
  EXPECT_FALSE(getPpdProductName(printer, nullptr, &length));
}

TEST_F(PpdLookupTest, ValueBehindTheFirstQuoteOfTheKeysLine) {
  struct Case {
    std::string content;
    const char* key;
    long offset;  // of the answer; -1: NULL
  };
  const Case kCases[] = {
      {"*A: \"x\"\n*NickName: \"Name\"\n", "*NickName", 20},
      {"*NickName: Name \"Quoted\"\n", "*NickName", 17},
      {"*NickName:\"Name\"", "*NickName", 11},
      {"*NickName\"Name\n", "*NickName", -1},  // the byte behind the key is not looked at
      {"*NickName: Name\n\"Next\"\n", "*NickName", -1},
      {"*NickName: \"", "*NickName", 12},  // at the end of the mapping
      {"*NickName: ", "*NickName", -1},
      {"*NickNam", "*NickName", -1},
      {"*nickname: \"x\"", "*NickName", -1},
  };
  const std::u16string path = core.winDir() + u"VALUES.PPD";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.content);
    writeFile(path, c.content);
    MappedFile file;
    ASSERT_TRUE(mapFile(FALSE, &file, path.c_str()));
    LPCSTR value = findPpdValue(&file, c.key);
    long offset = value ? static_cast<long>(value - static_cast<const char*>(file.pView)) : -1;
    EXPECT_EQ(offset, c.offset);
    EXPECT_EQ(findPpdValue(&file, ""), nullptr);
    unmapFile(&file);
  }
}

bool isClosed(const MappedFile& file) {
  return file.hFile == INVALID_HANDLE_VALUE && file.hMapping == nullptr && file.pView == nullptr && file.dwSize == 0;
}

TEST_F(PpdLookupTest, MappedFileReadOnlyOrCopyOnWrite) {
  const std::string content = ppdWithProduct("*Product: \"(Color Lumaprint 4150D)\"\n");
  writePpd(content);
  for (BOOL writable : {FALSE, TRUE}) {
    MappedFile file;
    ASSERT_TRUE(mapFile(writable, &file, ppdPath().c_str()));
    ASSERT_EQ(file.dwSize, content.size());
    EXPECT_EQ(std::string(static_cast<const char*>(file.pView), file.dwSize), content);
    if (writable) std::memcpy(file.pView, "*XXX", 4);
    unmapFile(&file);
    EXPECT_TRUE(isClosed(file));
    unmapFile(&file);
    EXPECT_TRUE(isClosed(file));
  }
  std::ifstream in(coretest::hostPath(ppdPath()), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
}

TEST_F(PpdLookupTest, MappingRefusalsLeaveTheRecordClosed) {
  writePpd(std::string());
  MappedFile file;
  EXPECT_FALSE(mapFile(FALSE, &file, ppdPath().c_str()));
  EXPECT_TRUE(isClosed(file));
  EXPECT_FALSE(mapFile(FALSE, &file, (core.winDir() + u"MISSING.PPD").c_str()));
  EXPECT_TRUE(isClosed(file));
  EXPECT_FALSE(mapFile(FALSE, &file, nullptr));
  EXPECT_TRUE(isClosed(file));
}

// Reads are shared; a writer that holds the file keeps it from being mapped.
TEST_F(PpdLookupTest, MappingSharesReadsOnly) {
  writePpd(ppdWithProduct(""));
  struct Case {
    DWORD access;
    DWORD share;
    bool mapped;
  };
  const Case kCases[] = {
      {GENERIC_READ, FILE_SHARE_READ, true},
      {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
      {GENERIC_READ, 0, false},
  };
  for (const Case& c : kCases) {
    HANDLE other = CreateFileW(ppdPath().c_str(), c.access, c.share, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    MappedFile file;
    EXPECT_EQ(mapFile(FALSE, &file, ppdPath().c_str()) != FALSE, c.mapped) << c.access << " " << c.share;
    unmapFile(&file);
    CloseHandle(other);
  }
}

TEST_F(PpdLookupTest, FeatureKeywordRecords) {
  const std::string kTwo = featureRecords({{"TVHardDisk", "True"}, {"TVPaperTrayConfiguration", "3Tray"}});
  ASSERT_EQ(kTwo.size(), 50u);
  storeFeatures(kTwo);
  EXPECT_EQ(option("TVHardDisk"), "True");
  EXPECT_EQ(option("TVPaperTrayConfiguration"), "3Tray");
  EXPECT_EQ(option("TVHardDisk", 5), "True");
  EXPECT_EQ(option("TVHardDisk", 4), std::nullopt);  // the option's length: no room for the terminator
  EXPECT_EQ(option("TVHard"), std::nullopt);
  EXPECT_EQ(option("tvharddisk"), std::nullopt);
  EXPECT_EQ(option("True"), std::nullopt);
  EXPECT_FALSE(getFeatureKeywordValue(nullptr, "TVHardDisk", nullptr, 0));
}

TEST_F(PpdLookupTest, DamagedFeatureKeywordRecordsAreRefused) {
  const std::string kGood = featureRecords({{"TVHardDisk", "True"}});
  struct Case {
    const char* what;
    std::string records;
    std::optional<DWORD> declaredSize;
    const char* keyword;
    std::optional<std::string> option;
  };
  const Case kCases[] = {
      {"a record without its line feed ends the walk", std::string("TVHardDisk\0True\0", 16) + kGood, {}, "TVHardDisk",
       std::nullopt},
      {"records before the damaged one count",
       std::string("A\0x\0\n", 5) + std::string("TVHardDisk\0True\0\0", 17), {}, "A", "x"},
      {"nothing behind the damaged one counts",
       std::string("A\0x\0\n", 5) + std::string("B\0y\0TVHardDisk\0True\0\n\0", 22), {}, "TVHardDisk", std::nullopt},
      {"an option cut by the end", std::string("TVHardDisk\0Tr", 13), {}, "TVHardDisk", std::nullopt},
      {"a keyword cut by the end", std::string("TVHard", 6), {}, "TVHard", std::nullopt},
      {"the first record wins", featureRecords({{"TVHardDisk", "False"}, {"TVHardDisk", "True"}}), {}, "TVHardDisk",
       "False"},
      {"a size larger than the records", kGood, 4096, "TVHardDisk", "True"},
      {"a size far beyond the records costs no more memory than they", kGood, 0xFFFFFFF0u, "TVHardDisk", "True"},
      {"a size smaller than the records", kGood, 8, "TVHardDisk", std::nullopt},
      {"a size of 0", kGood, 0, "TVHardDisk", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    storeFeatures(c.records, c.declaredSize);
    EXPECT_EQ(option(c.keyword), c.option);
  }
}

TEST_F(PpdLookupTest, FeatureKeywordSizeMustBeADword) {
  EXPECT_EQ(option("TVHardDisk"), std::nullopt);  // neither value
  const std::string kGood = featureRecords({{"TVHardDisk", "True"}});
  store(u"FeatureKeyword", REG_BINARY, kGood.data(), static_cast<DWORD>(kGood.size()));
  EXPECT_EQ(option("TVHardDisk"), std::nullopt);  // no size
  const char16_t kSizeText[] = u"17";
  store(u"FeatureKeywordSize", REG_SZ, kSizeText, sizeof(kSizeText));
  EXPECT_EQ(option("TVHardDisk"), std::nullopt);
  DWORD size = static_cast<DWORD>(kGood.size());
  store(u"FeatureKeywordSize", REG_DWORD, &size, sizeof(size));
  EXPECT_EQ(option("TVHardDisk"), "True");
}

class HardDiskTest : public PpdLookupTest {
 protected:
  void SetUp() override {
    PpdLookupTest::SetUp();
    ASSERT_TRUE(sim::installModule("kalpdrvj.fpl", core.winDir()));
  }
};

OemDevmode devmodeOfType(WORD type) {
  OemDevmode devmode{};
  devmode.dwSize = OEMDEVMODE_SIZE;
  devmode.dwSignature = OEMDEVMODE_SIGNATURE;
  devmode.dwVersion = OEMDEVMODE_VERSION;
  devmode.wPrinterType = type;
  return devmode;
}

TEST_F(HardDiskTest, InstalledOptionOfTheModelsKeyword) {
  struct Case {
    const char* what;
    std::string productLine;
    std::optional<WORD> devmodeType;  // nullopt: no private DEVMODE
    std::optional<std::string> records;
    bool installed;
  };
  const std::string k4150D = "*Product: \"(Color Lumaprint 4150D)\"\n";
  const std::string kOther = "*Product: \"(Other Printer)\"\n";
  const Case kCases[] = {
      {"option True", k4150D, {}, featureRecords({{"TVHardDisk", "True"}}), true},
      {"option False", k4150D, {}, featureRecords({{"TVHardDisk", "False"}}), false},
      {"no record of the keyword", k4150D, {}, featureRecords({{"TVPaperTrayConfiguration", "3Tray"}}), false},
      {"no records at all", k4150D, {}, std::nullopt, false},
      {"an empty option", k4150D, {}, featureRecords({{"TVHardDisk", ""}}), false},
      {"any option but False", k4150D, {}, featureRecords({{"TVHardDisk", "false"}}), true},
      {"the default keyword is not the model's", k4150D, {}, featureRecords({{"QVHardDisk", "True"}}), false},
      {"type from the DEVMODE", "", 9011, featureRecords({{"TVHardDisk", "True"}}), true},
      {"DEVMODE before the product name", kOther, 9011, featureRecords({{"TVHardDisk", "True"}}), true},
      {"unknown type keeps the default keyword", kOther, {}, featureRecords({{"QVHardDisk", "True"}}), true},
      {"unknown type in the DEVMODE", k4150D, 0, featureRecords({{"TVHardDisk", "True"}}), false},
      {"no product name", "", {}, featureRecords({{"QVHardDisk", "True"}, {"TVHardDisk", "True"}}), false},
      {"empty product name", "*Product: \"()\"\n", {}, featureRecords({{"QVHardDisk", "True"}}), false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    writePpd(ppdWithProduct(c.productLine));
    DeletePrinterDataW(printer, const_cast<LPWSTR>(u"FeatureKeyword"));
    DeletePrinterDataW(printer, const_cast<LPWSTR>(u"FeatureKeywordSize"));
    if (c.records) storeFeatures(*c.records);
    OemDevmode devmode = devmodeOfType(c.devmodeType.value_or(0));
    EXPECT_EQ(isHardDiskInstalled(printer, c.devmodeType ? &devmode : nullptr) != FALSE, c.installed);
  }
}

TEST_F(HardDiskTest, ModelDescriptionWithTheDiskInstalled) {
  std::filesystem::copy_file(std::filesystem::path(KALP_PPD_DIR) / "TVLP4150.PPD", coretest::hostPath(ppdPath()),
                             std::filesystem::copy_options::overwrite_existing);
  storeFeatures(featureRecords({{"TVHardDisk", "True"}, {"TVPaperTrayConfiguration", "3Tray"}}));
  EXPECT_TRUE(isHardDiskInstalled(printer, nullptr));
  storeFeatures(featureRecords({{"TVHardDisk", "False"}, {"TVPaperTrayConfiguration", "3Tray"}}));
  EXPECT_FALSE(isHardDiskInstalled(printer, nullptr));
}

TEST_F(HardDiskTest, NoModelLibraryNoHardDisk) {
  std::filesystem::remove(coretest::hostPath(core.winDir() + u"kalpdrvj.fpl"));
  writePpd(ppdWithProduct("*Product: \"(Color Lumaprint 4150D)\"\n"));
  storeFeatures(featureRecords({{"QVHardDisk", "True"}, {"TVHardDisk", "True"}}));
  OemDevmode devmode = devmodeOfType(9011);
  EXPECT_FALSE(isHardDiskInstalled(printer, &devmode));
  EXPECT_FALSE(isHardDiskInstalled(printer, nullptr));
}

}  // namespace
