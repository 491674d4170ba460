// Administrator pre-configuration: sections, lines, value words, shorthands
// and damaged lines, read from the model's .cfg file next to the module.
#include <windows.h>
#include <winspool.h>

#include <sim/spooler.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/preconfig.h"
#include "core_harness.h"
#include "test_printer.h"

namespace {

using coretest::CoreHarness;

// The space, the '-' and the '/' in this name each become '_' in the section name, so the files
// written below use [Office_Printer_A_B_2]. Changing the name means changing those headings too.
constexpr char16_t kDriver[] = u"Office Printer-A/B 2";
constexpr char16_t kPrinter[] = u"Office 2";

// The strings are borrowed, not copied, so they must stay alive until expectRecords has returned.
struct Expected {
  const char* feature;
  const char* value;
  BOOL enforced;
  DWORD display;
};

// Each test gets its own harness and printer. A test writes the .cfg file first and constructs
// PreConfig afterwards, so that the object finds the text meant for it.
class PreConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_core.attached()); }

  // Binary mode keeps "\r\n" and "\n" exactly as the test spelled them. Opening truncates the
  // file, so a later case in a loop replaces the earlier one, and the stream is closed on return,
  // before a PreConfig is built.
  void writeConfig(const std::string& text) {
    std::ofstream out(coretest::hostPath(m_core.winDir() + u"kalptest.cfg"), std::ios::binary);
    out << text;
  }
  // The count is compared first, which catches surplus records. The expected ones are then looked
  // up by name, so their order in the list does not matter.
  void expectRecords(const PreConfig& config, const std::vector<Expected>& expected, const std::string& what) {
    EXPECT_EQ(config.recordCount(), expected.size()) << what;
    for (const auto& e : expected) {
      const PreConfigRecord* record = config.find(e.feature);
      // Prevents the null dereference below. It leaves only this helper, so a calling loop still
      // goes on to its next case.
      ASSERT_NE(record, nullptr) << what << ": " << e.feature;
      EXPECT_STREQ(record->szValue, e.value) << what << ": " << e.feature;
      EXPECT_EQ(record->bEnforced, e.enforced) << what << ": " << e.feature;
      EXPECT_EQ(record->dwDisplay, e.display) << what << ": " << e.feature;
    }
  }

  // Declared before the printer, so the harness is built first and destroyed last.
  CoreHarness m_core{coretest::logAt(1)};
  TestPrinter m_printer{{.name = kPrinter, .driver = kDriver, .dataFile = u"qvc4150.ppd", .asUser = true}};
};

// The section name has 20 characters and needs 21 bytes with its terminator, so a 4-byte buffer
// must fail rather than give a shortened name.
TEST_F(PreConfigTest, SectionNameFromTheDriver) {
  CHAR section[PRECONFIG_SECTION_BYTES];
  ASSERT_TRUE(getPreConfigSection(m_printer, section, sizeof(section)));
  EXPECT_STREQ(section, "Office_Printer_A_B_2");
  EXPECT_FALSE(getPreConfigSection(m_printer, section, 4));
  EXPECT_FALSE(getPreConfigSection(nullptr, section, sizeof(section)));
}

TEST_F(PreConfigTest, LinesOfTheDriverSection) {
  const DWORD kDim = PRECONFIG_DISPLAY_DIMMED, kHide = PRECONFIG_DISPLAY_HIDE, kShow = PRECONFIG_DISPLAY_SHOW;
  // A plain line enforces its value and dims the feature, ".default" sets only the value, and
  // ".display" sets only the display state. For two lines of one feature the order counts:
  // "JobType=secure_print" after "JobType.display=show" ends dimmed, the reverse order ends shown.
  // SECURE_PRINT=on expands to an unenforced QVHardDisk and an enforced $JobType, which later
  // JobType lines do not change, while SECURE_PRINT=0 stays a record of its own. Names without a
  // mapping keep their case, so QVStaple and qvstaple are two records.
  struct Case {
    std::string lines;
    std::vector<Expected> records;
  } const cases[] = {
      {"JobType=secure_print", {{"$JobType", "Secure", TRUE, kDim}}},
      {"jobtype.default=delay_print", {{"$JobType", "Delay", FALSE, 0}}},
      {"JOBTYPE.DEFAULT=Normal_Print", {{"$JobType", "Normal", FALSE, 0}}},
      {"JobType=box_print", {{"$JobType", "3", TRUE, kDim}}},
      {"JobType.display=hide", {{"$JobType", "", FALSE, kHide}}},
      {"JobType.Display=SHOW", {{"$JobType", "", FALSE, kShow}}},
      {"QVColorMode.display=dimout", {{"QVColorMode", "", FALSE, kDim}}},
      {"QVColorMode=on", {{"QVColorMode", "on", TRUE, kDim}}},
      {"SECURE_PRINT=0", {{"SECURE_PRINT", "0", TRUE, kDim}}},
      {"Option_HardDisk.default=yes", {{"QVHardDisk", "yes", FALSE, 0}}},
      {"option_harddisk=TRUE", {{"QVHardDisk", "True", TRUE, kDim}}},
      {"JobType.colour=1", {{"$JobType", "", FALSE, 0}}},
      {"JobType=secure_print\nJobType.display=show", {{"$JobType", "Secure", TRUE, kShow}}},
      {"JobType.display=show\nJobType=secure_print", {{"$JobType", "Secure", TRUE, kDim}}},
      {"SECURE_PRINT=on", {{"QVHardDisk", "True", FALSE, 0}, {"$JobType", "Secure", TRUE, kDim}}},
      {"secure_print=true\nJobType.default=normal_print\nJobType.display=show",
       {{"$JobType", "Secure", TRUE, kDim}, {"QVHardDisk", "True", FALSE, 0}}},
      {"QVStaple=1Staple\nqvstaple=2Staple", {{"QVStaple", "1Staple", TRUE, kDim}, {"qvstaple", "2Staple", TRUE, kDim}}},
  };
  for (const auto& c : cases) {
    // QVOther must not show up in the record count: [DEFAULT] is not merged in when the driver's
    // section has lines.
    writeConfig("[Office_Printer_A_B_2]\r\n" + c.lines + "\r\n[DEFAULT]\r\nQVOther=1\r\n");
    PreConfig config(m_printer);
    expectRecords(config, c.records, c.lines);
  }
}

// The two shorthand records take the place of their line, after QVStaple, with the hard disk
// before the job type.
TEST_F(PreConfigTest, ShorthandRecordsComeInTheirOrder) {
  writeConfig("[Office_Printer_A_B_2]\nQVStaple=None\nSECURE_PRINT=on\n");
  PreConfig config(m_printer);
  StringList names = config.featureNames();
  EXPECT_STREQ(names.first(), "QVStaple");
  EXPECT_STREQ(names.next(), "QVHardDisk");
  EXPECT_STREQ(names.next(), "$JobType");
  EXPECT_EQ(names.next(), nullptr);
  // A repeated look-up must return the same record, not a fresh copy.
  EXPECT_EQ(config.find("QVHardDisk"), config.find("QVHardDisk"));
  // Look-up is case-sensitive and uses the stored name, so the file's spelling "JobType" does not
  // find "$JobType".
  EXPECT_EQ(config.find("qvharddisk"), nullptr);
  EXPECT_EQ(config.find("JobType"), nullptr);
}

// The driver's section is matched without regard to case and wins over [DEFAULT]. If it is empty
// or holds only a comment, [DEFAULT] is used instead. With neither section, load() fails.
TEST_F(PreConfigTest, SectionChoice) {
  struct Case {
    const char* file;
    bool loaded;
    const char* feature;  // the one record expected when loaded
  } const cases[] = {
      {"[Office_Printer_A_B_2]\nQVA=1\n[DEFAULT]\nQVB=1\n", true, "QVA"},
      {"[office_printer_a_b_2]\nQVA=1\n", true, "QVA"},
      {"[Office_Printer_A_B_2]\n[DEFAULT]\nQVB=1\n", true, "QVB"},
      {"[Office_Printer_A_B_2]\n; nothing\n[DEFAULT]\nQVB=1\n", true, "QVB"},
      {"[Other]\nQVA=1\n", false, nullptr},
      {"", false, nullptr},
  };
  for (const auto& c : cases) {
    writeConfig(c.file);
    PreConfig config(m_printer);
    EXPECT_EQ(config.load(), c.loaded ? TRUE : FALSE) << c.file;
    EXPECT_EQ(config.featureNames().count(), c.loaded ? 1 : 0) << c.file;
    if (c.feature) {
      EXPECT_NE(config.find(c.feature), nullptr) << c.file;
    }
  }
}

// Look-ups must still work after a failed load and give null and an empty list.
TEST_F(PreConfigTest, NoFileNothingConfigured) {
  PreConfig config(m_printer);
  EXPECT_FALSE(config.load());
  EXPECT_EQ(config.find("$JobType"), nullptr);
  EXPECT_EQ(config.featureNames().count(), 0);
}

TEST_F(PreConfigTest, DamagedLinesAreRefusedAndLogged) {
  writeConfig("[DEFAULT]\nJobType=1.5\nQVNoEquals\n" + std::string(64, 'F') + "=1\nQVLong=" + std::string(64, 'v') +
              "\n.default=1\nQVGood=" + std::string(63, 'v') + "\nQVPin.default=4711\n");
  PreConfig config(m_printer);
  // The temporary string behind c_str() lives until this whole statement ends. Moving the list
  // into a variable would leave a dangling pointer.
  expectRecords(config, {{"QVGood", std::string(63, 'v').c_str(), TRUE, PRECONFIG_DISPLAY_DIMMED},
                         {"QVPin", "4711", FALSE, 0}},
                "damaged");
  std::string log = m_core.logText();
  EXPECT_EQ(coretest::countOf(log, "QVPS[ERROR]: preconfig("), 5u) << log;
  for (const char* part : {"line 1 refused: first '.' behind the '='.", "line 2 refused: no '='.",
                           "line 3 refused: a part of 64 characters or more.", "line 5 refused: no feature name."}) {
    EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
  }
  // The value of an accepted line must not appear in the log.
  EXPECT_EQ(log.find("4711"), std::string::npos);
}

// Records and the name list have different limits. With a terminator each, the first 100 feature
// names need 10 * 11 + 90 * 12 = 1190 bytes and all 200 need 2490, so the 2048-byte list is cut
// somewhere between 100 and 201 names, while all 201 records stay.
TEST_F(PreConfigTest, LongSectionKeepsEveryLine) {
  std::string lines = "[DEFAULT]\n";
  for (int i = 0; i < 200; ++i) lines += "QVFeature" + std::to_string(i) + ".default=Option" + std::to_string(i) + "\n";
  lines += "JobType=secure_print\n";
  writeConfig(lines);
  PreConfig config(m_printer);
  EXPECT_EQ(config.recordCount(), 201u);
  StringList names = config.featureNames();
  EXPECT_GT(names.count(), 100);
  EXPECT_LT(names.count(), 201);
  EXPECT_NE(m_core.logText().find("feature names past 2048 bytes left out of the list"), std::string::npos);
  // This line comes last in the file, so finding it shows that look-up does not depend on the
  // shortened name list.
  const PreConfigRecord* record = config.find("$JobType");
  ASSERT_NE(record, nullptr);
  EXPECT_STREQ(record->szValue, "Secure");
  EXPECT_TRUE(record->bEnforced);
  ASSERT_NE(config.find("QVFeature199"), nullptr);
  EXPECT_STREQ(config.find("QVFeature199")->szValue, "Option199");
}

// The first '=' ends the name part and the first '.' within that part starts the attribute, so
// "A.b.c=d=e" gives "A", "b.c" and "d=e". Without a '.' the attribute is "enforced"; with nothing
// after the '.' it is empty.
TEST(PreConfigLineTest, Split) {
  struct Case {
    const char* line;
    bool ok;
    const char* feature;
    const char* attribute;
    const char* value;
  } const cases[] = {
      {"JobType=secure_print", true, "JobType", "enforced", "secure_print"},
      {"JobType.display=hide", true, "JobType", "display", "hide"},
      {"A.b.c=d=e", true, "A", "b.c", "d=e"},
      {"A=", true, "A", "enforced", ""},
      {"A.=x", true, "A", "", "x"},
      {"A=1.5", false, "", "", ""},
      {"NoEquals", false, "", "", ""},
      {"=x", false, "", "", ""},
  };
  for (const auto& c : cases) {
    CHAR feature[PRECONFIG_TOKEN_BYTES] = "", attribute[PRECONFIG_TOKEN_BYTES] = "", value[PRECONFIG_TOKEN_BYTES] = "";
    EXPECT_EQ(splitPreConfigLine(c.line, feature, attribute, value), c.ok ? TRUE : FALSE) << c.line;
    // Refused lines promise nothing about the buffers, so the empty strings in those rows are not
    // compared.
    if (!c.ok) continue;
    EXPECT_STREQ(feature, c.feature);
    EXPECT_STREQ(attribute, c.attribute);
    EXPECT_STREQ(value, c.value);
  }
}

// Words match as a whole and in any case; others, such as "onn", stay as they are. Different
// groups share digits: "false", "hide" and "normal_print" all give "0", so a digit has meaning
// only together with its feature.
TEST(PreConfigLineTest, Words) {
  struct Case {
    const char* word;
    const char* mapped;
  } const cases[] = {{"ON", "1"},          {"true", "1"},         {"Off", "0"},          {"false", "0"},
                     {"auto_color", "0"},  {"Gray", "1"},         {"COLOR", "2"},        {"hide", "0"},
                     {"dimout", "1"},      {"show", "2"},         {"normal_print", "0"}, {"secure_print", "1"},
                     {"sample_print", "2"}, {"box_print", "3"},   {"delay_print", "4"},  {"yes", "yes"},
                     {"onn", "onn"}};
  for (const auto& c : cases) {
    // The word is replaced in place, so it needs a writable copy of the literal.
    CHAR value[PRECONFIG_TOKEN_BYTES];
    lstrcpynA(value, c.word, sizeof(value));
    mapPreConfigWord(value);
    EXPECT_STREQ(value, c.mapped) << c.word;
  }
  EXPECT_TRUE(isMappedPreConfigFeature("secure_print"));
  EXPECT_TRUE(isMappedPreConfigFeature("OPTION_HARDDISK"));
  // QVHardDisk is what the shorthand is mapped to, not itself a mapped name.
  EXPECT_FALSE(isMappedPreConfigFeature("QVHardDisk"));
}

}  // namespace
