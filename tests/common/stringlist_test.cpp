// String lists: plain multi-strings and key-value lists in their fixed buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/stringlist.h"

namespace {

std::string multiSz(const std::vector<std::string>& texts) {
  std::string bytes;
  for (const auto& text : texts) bytes += text + '\0';
  return bytes + '\0';
}

std::vector<std::string> textsOf(const StringList& list) {
  std::vector<std::string> texts;
  for (LONG i = 0; i < list.count(); ++i) texts.emplace_back(list.StringList::at(i));
  return texts;
}

std::string bytesOf(const StringList& list) {
  DWORD cb = STRINGLIST_BYTES;
  std::string bytes(cb, 'x');
  EXPECT_TRUE(list.copyTo(bytes.data(), &cb));
  bytes.resize(cb);
  return bytes;
}

TEST(StringListTest, EmptyList) {
  StringList list;
  EXPECT_EQ(list.first(), nullptr);
  EXPECT_EQ(list.next(), nullptr);
  EXPECT_EQ(list.at(0), nullptr);
  DWORD cb = 0;
  EXPECT_FALSE(list.copyTo(nullptr, &cb));
  EXPECT_EQ(cb, 1u);
  CHAR out[4] = {'x', 'x', 'x', 'x'};
  cb = sizeof(out);
  EXPECT_TRUE(list.copyTo(out, &cb));
  EXPECT_EQ(cb, 1u);
  EXPECT_EQ(out[0], '\0');
  EXPECT_EQ(out[1], 'x');
}

TEST(StringListTest, AssignWalkAndCopy) {
  std::string src = multiSz({"Staple", "Punch", "Fold"});
  StringList list(src.c_str());
  EXPECT_EQ(list.count(), 3);
  EXPECT_STREQ(list.first(), "Staple");
  EXPECT_STREQ(list.next(), "Punch");
  EXPECT_STREQ(list.next(), "Fold");
  EXPECT_EQ(list.next(), nullptr);
  EXPECT_STREQ(list.at(2), "Fold");
  EXPECT_EQ(list.at(-1), nullptr);
  EXPECT_EQ(list.at(3), nullptr);
  EXPECT_EQ(bytesOf(list), src);
  DWORD cb = 5;
  CHAR small[5];
  EXPECT_FALSE(list.copyTo(small, &cb));
  EXPECT_EQ(cb, src.size());
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
}

TEST(StringListTest, FromRecordSkipsItsLeadingValue) {
  std::string record(4, '\x07');
  record += multiSz({"A", "B"});
  StringList list(reinterpret_cast<const DWORD*>(record.data()));
  EXPECT_EQ(textsOf(list), (std::vector<std::string>{"A", "B"}));
}

TEST(StringListTest, AddLimits) {
  struct Case {
    size_t used;  // bytes before the final terminator
    bool added;
  } const cases[] = {{2045, true}, {2046, false}, {0, true}};
  for (const auto& c : cases) {
    StringList list;
    if (c.used > 0) {
      ASSERT_TRUE(list.add(std::string(c.used - 1, 'k').c_str()));
    }
    ASSERT_EQ(list.used(), c.used);
    EXPECT_EQ(list.add("z"), c.added ? TRUE : FALSE) << c.used;
    EXPECT_EQ(list.count(), c.used > 0 ? (c.added ? 2 : 1) : 1);
    EXPECT_EQ(list.used(), c.used + (c.added ? 2 : 0));
  }
  StringList list;
  EXPECT_FALSE(list.add(nullptr));
  EXPECT_FALSE(list.add(""));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  EXPECT_EQ(list.count(), 0);
}

TEST(StringListTest, AppendWholeOrNothing) {
  StringList list(multiSz({"A"}).c_str());
  EXPECT_TRUE(list.append(multiSz({"B", "C"}).c_str()));
  EXPECT_TRUE(list.append("\0"));
  EXPECT_FALSE(list.append(nullptr));
  EXPECT_EQ(textsOf(list), (std::vector<std::string>{"A", "B", "C"}));
  // 6 used; 2042 bytes remain: a text of 2041 characters needs 2043.
  std::string tooLong = multiSz({std::string(2041, 'x')});
  EXPECT_FALSE(list.append(tooLong.c_str()));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(textsOf(list), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_TRUE(list.append(multiSz({std::string(2040, 'x')}).c_str()));
  EXPECT_EQ(list.used(), 2047u);
}

TEST(StringListTest, FindIsExact) {
  StringList list(multiSz({"ABC", "abc", "x"}).c_str());
  EXPECT_EQ(list.indexOf("abc"), 1);
  EXPECT_EQ(list.find("abc"), list.at(1));
  EXPECT_EQ(list.indexOf("Abc"), -1);
  EXPECT_FALSE(list.contains("ab"));
  EXPECT_FALSE(list.contains(nullptr));
  EXPECT_TRUE(list.contains("x"));
}

TEST(StringListTest, RemoveAndReplace) {
  struct Case {
    std::vector<std::string> start;
    std::string old;
    const char* replacement;  // NULL: remove
    bool ok;
    std::vector<std::string> result;
  } const cases[] = {
      {{"A", "B"}, "A", "BCD", true, {"BCD", "B"}},
      {{"A", "BCD", "E"}, "BCD", "x", true, {"A", "x", "E"}},
      {{"A", "B"}, "Q", "x", false, {"A", "B"}},
      {{"A", "B"}, "A", "", false, {"A", "B"}},
      {{"A"}, "A", nullptr, true, {}},
      {{"A", "B", "C"}, "B", nullptr, true, {"A", "C"}},
      {{"A", "B"}, "b", nullptr, false, {"A", "B"}},
      {{"A", "B"}, "", nullptr, false, {"A", "B"}},
  };
  for (const auto& c : cases) {
    StringList list(multiSz(c.start).c_str());
    BOOL ok = c.replacement ? list.replace(c.old.c_str(), c.replacement) : list.remove(c.old.c_str());
    EXPECT_EQ(ok, c.ok ? TRUE : FALSE) << c.old;
    EXPECT_EQ(textsOf(list), c.result) << c.old;
    EXPECT_EQ(bytesOf(list), multiSz(c.result));
  }
}

TEST(StringListTest, RemoveByPointerIntoTheList) {
  StringList list(multiSz({"A", "B", "B"}).c_str());
  EXPECT_TRUE(list.remove(list.at(2)));
  EXPECT_EQ(textsOf(list), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(list.replace(list.at(0), list.at(1)));
  EXPECT_EQ(textsOf(list), (std::vector<std::string>{"B", "B"}));
}

TEST(StringListTest, ReplaceThatWouldOverflowChangesNothing) {
  StringList list;
  ASSERT_TRUE(list.add("A"));
  ASSERT_TRUE(list.add(std::string(2040, 'y').c_str()));
  std::string before = bytesOf(list);
  EXPECT_FALSE(list.replace("A", "ABCDEF"));
  EXPECT_EQ(bytesOf(list), before);
  EXPECT_TRUE(list.replace("A", "ABCDE"));
  EXPECT_EQ(list.used(), 2047u);
}

TEST(StringListTest, FreeFunctions) {
  std::string src = multiSz({"one", "two"});
  CHAR dest[16];
  DWORD count = 0;
  LPSTR end = copyMultiSz(dest, src.c_str(), sizeof(dest), &count);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end, dest + src.size() - 1);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(std::string(dest, src.size()), src);
  EXPECT_EQ(copyMultiSz(dest, src.c_str(), (DWORD)src.size() - 1, nullptr), nullptr);
  EXPECT_EQ(copyMultiSz(nullptr, src.c_str(), 16, nullptr), nullptr);
  LONG index = -1;
  EXPECT_STREQ(findInMultiSz(src.c_str(), "two", &index), "two");
  EXPECT_EQ(index, 1);
  EXPECT_EQ(findInMultiSz(src.c_str(), "TWO", nullptr), nullptr);
}

TEST(KeyValueListTest, SeparatorEntries) {
  std::string src = multiSz({"HardDisk=True", "Tray=4Tray"});
  KeyValueList list(src.c_str(), '=');
  EXPECT_EQ(list.count(), 4);
  struct Case {
    const char* key;
    const char* value;
  } const cases[] = {{"Tray", "4Tray"}, {"HardDisk", "True"}, {"Tra", nullptr}, {"True", nullptr}, {"x", nullptr}};
  for (const auto& c : cases) {
    const char* value = list.valueOf(c.key);
    if (c.value) {
      EXPECT_STREQ(value, c.value) << c.key;
    } else {
      EXPECT_EQ(value, nullptr) << c.key;
    }
  }
  EXPECT_TRUE(list.contains("True"));
  EXPECT_STREQ(list.at(1), "Tray=4Tray");
  EXPECT_STREQ(list.at(-3), "HardDisk=True");
  EXPECT_EQ(list.at(2), nullptr);
  EXPECT_STREQ(list.first(), "HardDisk=True");
  EXPECT_STREQ(list.next(), "Tray=4Tray");
  EXPECT_EQ(list.next(), nullptr);
  EXPECT_FALSE(list.add("a=b"));
  EXPECT_FALSE(list.append(src.c_str()));
  EXPECT_EQ(list.count(), 4);
}

TEST(KeyValueListTest, AlternatingTexts) {
  KeyValueList list(multiSz({"W", "X", "X", "Y"}).c_str(), '\0');
  EXPECT_EQ(list.count(), 4);
  EXPECT_STREQ(list.valueOf("W"), "X");
  EXPECT_EQ(list.valueOf("X"), nullptr);
  EXPECT_EQ(list.valueOf("Y"), nullptr);
  EXPECT_STREQ(list.at(1), "X");
  EXPECT_EQ(list.at(2), nullptr);
  EXPECT_STREQ(list.first(), "W");
  EXPECT_STREQ(list.next(), "X");
  EXPECT_EQ(list.next(), nullptr);
}

TEST(KeyValueListTest, LoadRefusesWhatDoesNotFit) {
  KeyValueList list(nullptr, '=');
  EXPECT_TRUE(list.load(multiSz({std::string(2046, 'a')}).c_str()));
  EXPECT_EQ(list.count(), 2);
  EXPECT_FALSE(list.load(multiSz({std::string(2047, 'a')}).c_str()));
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.first(), nullptr);
}

}  // namespace
