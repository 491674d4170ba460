// An application's PostScript file as a printer DC prints it, read in bounded
// pieces however large the file or its lines: what stands before the first
// %%Page: comment (its own DSC comments dropped) belongs in the document's
// setup, each page's body in a page of its own, and the trailer is dropped.
// A file without %%Page: is one page. Comments inside an embedded document
// (%%BeginDocument ... %%EndDocument) neither split nor end it.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host::render {

class PrintDC;

class PsDocumentReader {
 public:
  // Takes each piece; false stops the reading.
  using Sink = std::function<bool(std::string_view piece)>;
  static constexpr size_t kPieceSize = 64 * 1024;

  // nullptr with the reason for a file that is no readable regular file.
  static std::unique_ptr<PsDocumentReader> open(const std::filesystem::path& file, std::string& error,
                                                size_t pieceSize = kPieceSize);
  ~PsDocumentReader();
  PsDocumentReader(const PsDocumentReader&) = delete;
  PsDocumentReader& operator=(const PsDocumentReader&) = delete;

  // The file has %%Page: comments.
  bool paged() const { return m_paged; }
  // An encapsulated file ("%!PS-Adobe-n.n EPSF-n.n"): its page is placed, not shown by itself.
  bool encapsulated() const { return m_encapsulated; }

  // The prolog, from the file's start up to its first page; nothing for a file without pages.
  bool readProlog(const Sink& sink);
  // Whether a page remains to be read.
  bool morePages() const { return m_state != State::Done; }
  // The next page's body; false when none remains, the file cannot be read or the sink stopped.
  bool readPage(const Sink& sink);
  // The file could not be read (as opposed to a sink that stopped).
  bool readFailed() const { return m_readFailed; }

 private:
  struct Key {
    explicit Key() = default;
  };

 public:
  PsDocumentReader(Key, std::FILE* file, size_t pieceSize);

 private:
  enum class State { Start, Pages, Done };
  // What ended a read: a %%Page: line (consumed), the trailer or the file's end, a failure.
  enum class Break { Page, End, Failed };
  // Prolog lines lose their DSC comments; page lines are kept whole.
  enum class Lines { Prolog, Page };

  bool rewind();
  bool fill();
  Break copy(Lines lines, const Sink* sink);
  bool lineStart(Lines lines, bool& keep, bool& page, bool& end);

  std::FILE* m_file;
  std::vector<char> m_buffer;
  size_t m_pos = 0;
  size_t m_len = 0;
  bool m_eof = false;
  bool m_readFailed = false;
  bool m_atLineStart = true;
  int m_embedded = 0;  // depth of %%BeginDocument
  State m_state = State::Start;
  bool m_prologRead = false;
  bool m_paged = false;
  bool m_encapsulated = false;
};

// The file's prolog goes into the setup of the DC's next document (set before StartDoc).
void useDocumentProlog(PrintDC& dc, PsDocumentReader& document);
// Each of the file's pages as a page of the open document, passed through; the
// count printed, or -1 with the reason (readFailed() tells a file that could not be read).
int printDocumentPages(PrintDC& dc, PsDocumentReader& document, std::string& error);

}  // namespace host::render
