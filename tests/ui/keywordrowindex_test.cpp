// A rule table's rows by keyword: every row of a keyword in table order,
// nothing for an unknown keyword, rows without a keyword left out, and a
// table too large for the index scanned with the same answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/keywordrowindex.h"

namespace {

const char* const kSmallRows[] = {"A", "B", nullptr, "A", "C", "B", "A", "AB"};
std::vector<std::string> g_largeRows;

LPCSTR smallRow(DWORD dwRow) { return kSmallRows[dwRow]; }
LPCSTR largeRow(DWORD dwRow) { return g_largeRows[dwRow].c_str(); }

std::vector<DWORD> rowsOf(const KeywordRowIndex& index, const char* keyword) {
  std::vector<DWORD> rows;
  for (DWORD i = index.first(keyword); i != KEYWORD_NO_ROW; i = index.next(i)) rows.push_back(i);
  return rows;
}

struct RowsCase {
  const char* keyword;
  std::vector<DWORD> rows;
};

const RowsCase kCases[] = {
    {"A", {0, 3, 6}}, {"B", {1, 5}}, {"C", {4}}, {"AB", {7}}, {"D", {}}, {"", {}}, {nullptr, {}},
};

TEST(KeywordRowIndex, RowsOfAKeywordInTableOrder) {
  const KeywordRowIndex index(sizeof(kSmallRows) / sizeof(kSmallRows[0]), smallRow);
  for (const RowsCase& c : kCases) EXPECT_EQ(rowsOf(index, c.keyword), c.rows) << (c.keyword ? c.keyword : "NULL");
}

TEST(KeywordRowIndex, LargeTableIsScannedWithTheSameAnswers) {
  g_largeRows.clear();
  for (DWORD i = 0; i < KEYWORD_INDEX_ROWS + 10; ++i) g_largeRows.push_back("K" + std::to_string(i % 7));
  const KeywordRowIndex index(static_cast<DWORD>(g_largeRows.size()), largeRow);
  std::vector<DWORD> expected;
  for (DWORD i = 3; i < g_largeRows.size(); i += 7) expected.push_back(i);
  EXPECT_EQ(rowsOf(index, "K3"), expected);
  EXPECT_TRUE(rowsOf(index, "K7").empty());
  EXPECT_EQ(index.next(static_cast<DWORD>(g_largeRows.size())), KEYWORD_NO_ROW);
}

}  // namespace
