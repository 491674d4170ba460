// An application's PostScript file as the core driver prints it: its prolog
// and pages read in bounded pieces, however the pieces fall.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/render/psdocument.h"

namespace {

using host::render::PsDocumentReader;

// The smallest piece the reader takes, so that lines and comments straddle pieces.
constexpr size_t kSmallPiece = 32;

struct Read {
  bool paged = false;
  bool encapsulated = false;
  std::string prolog;
  std::vector<std::string> pages;
  size_t largestPiece = 0;
};

class DocumentReaderTest : public testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path write(const std::string& bytes) {
    std::filesystem::create_directories(dir_);
    const auto file = dir_ / "doc.ps";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return file;
  }

  Read read(const std::string& bytes, size_t piece = kSmallPiece) {
    std::string error;
    auto reader = PsDocumentReader::open(write(bytes), error, piece);
    EXPECT_TRUE(reader) << error;
    Read out;
    if (!reader) return out;
    out.paged = reader->paged();
    out.encapsulated = reader->encapsulated();
    auto into = [&out](std::string& text) {
      return [&out, &text](std::string_view piece) {
        out.largestPiece = std::max(out.largestPiece, piece.size());
        text += piece;
        return true;
      };
    };
    EXPECT_TRUE(reader->readProlog(into(out.prolog)));
    while (reader->morePages()) {
      out.pages.emplace_back();
      EXPECT_TRUE(reader->readPage(into(out.pages.back())));
    }
    return out;
  }

  const std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("render-document-" + std::to_string(getpid()));
};

struct DocumentCase {
  const char* name;
  std::string file;
  bool paged;
  std::string prolog;
  std::vector<std::string> pages;
};

const std::string kLongLine(1000, 'x');

const DocumentCase kDocuments[] = {
    {"PagesAndTrailer",
     "%!PS-Adobe-3.0\n%%Pages: 2\n%%EndComments\n/f {fill} def\n%%EndProlog\n%%Page: 1 1\nA showpage\n"
     "%%PageTrailer\n%%Page: 2 2\nB showpage\n%%Trailer\nend\n%%EOF\n",
     true,
     "/f {fill} def\n",
     {"A showpage\n%%PageTrailer\n", "B showpage\n"}},
    {"NoPageComments", "%!PS\n/a 1 def\nshowpage\nshowpage\n", false, "", {"/a 1 def\nshowpage\nshowpage\n"}},
    {"EmptyFile", "", false, "", {""}},
    {"CrLf", "%!PS-Adobe-3.0\r\n/p 1 def\r\n%%Page: 1 1\r\nA\r\n%%EOF\r\n", true, "/p 1 def\r\n", {"A\r\n"}},
    {"LastLineWithoutEnd", "%%Page: 1 1\nA showpage", true, "", {"A showpage"}},
    {"PageCommentsOnlyAtLineStart", "%%Page: 1 1\n(%%Page: 9 9) pop\n", true, "", {"(%%Page: 9 9) pop\n"}},
    {"EmbeddedDocumentStaysWhole",
     "%%Page: 1 1\n%%BeginDocument: x.eps\n%!PS-Adobe-3.0 EPSF-3.0\n%%Page: 1 1\nE\n%%EOF\n%%EndDocument\nA\n"
     "%%Page: 2 2\nB\n",
     true,
     "",
     {"%%BeginDocument: x.eps\n%!PS-Adobe-3.0 EPSF-3.0\n%%Page: 1 1\nE\n%%EOF\n%%EndDocument\nA\n", "B\n"}},
    {"EmbeddedDocumentInProlog",
     "%!PS\n%%BeginDocument: y\n%%Title: y\nY\n%%EndDocument\n%%Page: 1 1\nA\n",
     true,
     "%%Title: y\nY\n",
     {"A\n"}},
    {"LongLinesStraddlePieces", "%!PS\n" + kLongLine + "\n%%Page: 1 1\n" + kLongLine + "\n%%Trailer\n" + kLongLine,
     true, kLongLine + "\n", {kLongLine + "\n"}},
    {"LongCommentDropped", "%!PS\n%%" + kLongLine + "\nP\n%%Page: 1 1\nA\n", true, "P\n", {"A\n"}},
    {"EofEndsTheDocument", "%%Page: 1 1\nA\n%%EOF\n%%Page: 2 2\nB\n", true, "", {"A\n"}},
};

class DocumentCaseTest : public DocumentReaderTest, public testing::WithParamInterface<DocumentCase> {};

TEST_P(DocumentCaseTest, PrologAndPages) {
  const auto& c = GetParam();
  for (size_t piece : {kSmallPiece, size_t{33}, size_t{4096}}) {
    SCOPED_TRACE(piece);
    const Read got = read(c.file, piece);
    EXPECT_EQ(got.paged, c.paged);
    EXPECT_EQ(got.prolog, c.prolog);
    EXPECT_EQ(got.pages, c.pages);
    EXPECT_LE(got.largestPiece, piece);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, DocumentCaseTest, testing::ValuesIn(kDocuments),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentReaderTest, EncapsulatedFileIsMarked) {
  EXPECT_TRUE(read("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 9 9\nA\n").encapsulated);
  EXPECT_FALSE(read("%!PS-Adobe-3.0\n%%Page: 1 1\nA\n").encapsulated);
  EXPECT_FALSE(read("%!PS\n% EPSF-3.0 in a later line\n").encapsulated);
}

TEST_F(DocumentReaderTest, PagesWithoutTheProlog) {
  std::string error;
  auto reader = PsDocumentReader::open(write("/p 1 def\n%%Page: 1 1\nA\n%%Page: 2 2\nB\n"), error, kSmallPiece);
  ASSERT_TRUE(reader) << error;
  std::vector<std::string> pages;
  while (reader->morePages()) {
    pages.emplace_back();
    ASSERT_TRUE(reader->readPage([&](std::string_view piece) {
      pages.back() += piece;
      return true;
    }));
  }
  EXPECT_EQ(pages, (std::vector<std::string>{"A\n", "B\n"}));
  EXPECT_FALSE(reader->readProlog([](std::string_view) { return true; }));
}

TEST_F(DocumentReaderTest, StoppedSinkStopsTheRead) {
  std::string error;
  auto reader = PsDocumentReader::open(write("%%Page: 1 1\n" + kLongLine + "\n"), error, kSmallPiece);
  ASSERT_TRUE(reader) << error;
  int calls = 0;
  EXPECT_FALSE(reader->readPage([&](std::string_view) { return ++calls < 2; }));
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(reader->readFailed());
  EXPECT_FALSE(reader->morePages());
}

struct RefusalCase {
  const char* name;
  bool directory;
  const char* reason;
};

class DocumentRefusalTest : public DocumentReaderTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(DocumentRefusalTest, IsRefusedWithTheReason) {
  const auto file = dir_ / "x.ps";
  std::filesystem::create_directories(dir_);
  if (GetParam().directory) std::filesystem::create_directory(file);
  std::string error;
  EXPECT_FALSE(PsDocumentReader::open(file, error));
  EXPECT_EQ(error, GetParam().reason);
}

const RefusalCase kRefusals[] = {{"Directory", true, "it is a directory"}, {"Missing", false, "no such file"}};
INSTANTIATE_TEST_SUITE_P(Files, DocumentRefusalTest, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
