// QvpsEnumDependentFiles: the driver's list copied whole, refused when it is
// longer than the documented maximum or the printer does not open.
#include <sim/text.h>

#include "setup_harness.h"

namespace {

using setuptest::kPrinter;

constexpr BYTE kUntouched = 0xCC;

class DependentFilesTest : public setuptest::SetupHelperTest {
 protected:
  // The caller's buffer, larger than any list, marked so that every written byte shows.
  std::vector<char> m_buffer = std::vector<char>(QVPS_MAX_DEPENDENT_FILES_BYTES + 256, static_cast<char>(kUntouched));

  // The bytes the export should write: each full path with its terminator, then one more.
  std::string expectedList(const std::vector<std::u16string>& files) const {
    std::string list;
    for (const auto& file : files) list += sim::toUtf8(machine->driverDir() + file) + '\0';
    return list + '\0';
  }
  bool untouchedFrom(size_t from) const {
    for (size_t i = from; i < m_buffer.size(); ++i) {
      if (static_cast<BYTE>(m_buffer[i]) != kUntouched) return false;
    }
    return true;
  }
  // Names whose list takes exactly cbList bytes with every terminator.
  std::vector<std::u16string> filesForListOf(size_t cbList) const {
    const size_t cbDir = machine->driverDir().size();
    std::vector<std::u16string> files;
    size_t left = cbList - 1;
    while (left > 0) {
      size_t cbEntry = left >= 2 * 100 ? 100 : left;  // the last entry takes what remains
      std::u16string name = u"f" + sim::toUtf16(std::to_string(files.size()));
      name.resize(cbEntry - cbDir - 1, u'x');
      files.push_back(name);
      left -= cbEntry;
    }
    return files;
  }
};

TEST_F(DependentFilesTest, ThreeFilesWithTheirTerminatorsAndOneMore) {
  const std::vector<std::u16string> files = {u"kalpdrvu.dll", u"kalpdrvr.dll", u"kalpdrvj.fpl"};
  ASSERT_TRUE(addDriver(files));
  ASSERT_TRUE(enumDependentFiles(kPrinter, m_buffer.data()));
  const std::string expected = expectedList(files);
  EXPECT_EQ(std::string(m_buffer.data(), expected.size()), expected);
  EXPECT_TRUE(untouchedFrom(expected.size()));
}

TEST_F(DependentFilesTest, EmptyListIsASingleTerminator) {
  ASSERT_TRUE(enumDependentFiles(kPrinter, m_buffer.data()));
  EXPECT_EQ(m_buffer[0], '\0');
  EXPECT_TRUE(untouchedFrom(1));
}

// Names come in the ANSI code page, measured in its bytes.
TEST_F(DependentFilesTest, NamesComeInTheAnsiCodePage) {
  ASSERT_TRUE(addDriver({u"テスト.ini"}));
  ASSERT_TRUE(enumDependentFiles(kPrinter, m_buffer.data()));
  const std::string expected = sim::toUtf8(machine->driverDir()) + "\x83\x65\x83\x58\x83\x67.ini" + '\0' + '\0';
  EXPECT_EQ(std::string(m_buffer.data(), expected.size()), expected);
  EXPECT_TRUE(untouchedFrom(expected.size()));
}

TEST_F(DependentFilesTest, ListUpToTheMaximumIsCopiedLongerIsRefused) {
  struct Case {
    size_t cbList;
    bool copied;
  } const cases[] = {
      {QVPS_MAX_DEPENDENT_FILES_BYTES - 1, true},
      {QVPS_MAX_DEPENDENT_FILES_BYTES, true},
      {QVPS_MAX_DEPENDENT_FILES_BYTES + 1, false},
      {4 * QVPS_MAX_DEPENDENT_FILES_BYTES, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cbList);
    const auto files = filesForListOf(c.cbList);
    ASSERT_EQ(expectedList(files).size(), c.cbList);
    ASSERT_TRUE(addDriver(files));
    std::fill(m_buffer.begin(), m_buffer.end(), static_cast<char>(kUntouched));
    EXPECT_EQ(enumDependentFiles(kPrinter, m_buffer.data()), c.copied);
    if (c.copied) {
      EXPECT_EQ(std::string(m_buffer.data(), c.cbList), expectedList(files));
      EXPECT_TRUE(untouchedFrom(c.cbList));
    } else {
      EXPECT_TRUE(untouchedFrom(0));  // nothing written
    }
  }
}

TEST_F(DependentFilesTest, NothingIsWrittenForAPrinterThatDoesNotOpen) {
  ASSERT_TRUE(addDriver({u"kalpdrvu.dll"}));
  EXPECT_FALSE(enumDependentFiles(nullptr, m_buffer.data()));
  EXPECT_FALSE(enumDependentFiles("No Such Printer", m_buffer.data()));
  EXPECT_FALSE(enumDependentFiles(kPrinter, nullptr));
  EXPECT_TRUE(untouchedFrom(0));
}

}  // namespace
