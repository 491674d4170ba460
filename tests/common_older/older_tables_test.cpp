// The older generation's core (kernel-mode build, spooler-side processor): its
// DEVMODE table lacks two rows and its printer data has no output destination.
#include <gtest/gtest.h>

#include "common/devmode.h"
#include "common/pdvalue.h"

namespace {

size_t tableRows() {
  size_t n = 0;
  for (const OemDevmodeField* p = getOemFieldTable(); p->pszKeyword != NULL; ++p) ++n;
  return n;
}

TEST(OlderTablesTest, DevmodeTableHas37Rows) {
  EXPECT_EQ(tableRows(), 37u);
  EXPECT_EQ(findOemField("$BookletSetting"), nullptr);
  EXPECT_EQ(findOemField("$LineCorrection"), nullptr);
  for (const char* keyword : {"$JobType", "$ImageRotation", "$SaddleMarginWidth", "$StartPrintTime"}) {
    EXPECT_NE(findOemField(keyword), nullptr) << keyword;
  }
}

TEST(OlderTablesTest, NoOutputDestinationDefault) {
  PDDefaultValue defaults;
  WCHAR szText[64] = {};
  EXPECT_FALSE(defaults.getValue(u"OEMOutputDest", szText, sizeof(szText), 0));
  EXPECT_TRUE(defaults.getValue(u"OEMMailAddress", szText, sizeof(szText), 0));
}

}  // namespace
