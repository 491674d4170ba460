/*
 * Splits a PostScript file into a prolog and pages by its DSC comments and feeds them through a
 * PrintDC. Opening scans up to the first page comment to learn whether the file is paged, then
 * rewinds. After that the prolog may be read once, before the pages, and each readPage goes on
 * where the last read stopped. All reading goes through copy, which passes views of one buffer to
 * a sink; a view is valid only during that call. The file is never held in memory as a whole
 * unless it fits the buffer.
 */
#include "host/render/psdocument.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/render/printdc.h"

namespace host::render {
namespace {

// Enough of a line's start to tell every comment below apart.
constexpr size_t kLookahead = 16;

constexpr std::string_view kPage = "%%Page:";
constexpr std::string_view kTrailer = "%%Trailer";
constexpr std::string_view kEof = "%%EOF";
constexpr std::string_view kBeginDocument = "%%BeginDocument";
constexpr std::string_view kEndDocument = "%%EndDocument";
constexpr std::string_view kEncapsulatedStart = "%!PS-Adobe-";
constexpr std::string_view kEncapsulatedMark = " EPSF-";
// The longest first line in which the EPSF mark is looked for.
constexpr size_t kFirstLineScan = 256;

}  // namespace

std::unique_ptr<PsDocumentReader> PsDocumentReader::open(const std::filesystem::path& file, std::string& error,
                                                         size_t pieceSize) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found) {
    error = "no such file";
    return nullptr;
  }
  if (ec) {
    error = ec.message();
    return nullptr;
  }
  if (std::filesystem::is_directory(status)) {
    error = "it is a directory";
    return nullptr;
  }
  // rewind has to seek back to the start, which a pipe or a device may not allow.
  if (!std::filesystem::is_regular_file(status)) {
    error = "it is not a regular file";
    return nullptr;
  }
  std::FILE* handle = std::fopen(file.c_str(), "rb");
  if (!handle) {
    error = std::strerror(errno);
    return nullptr;
  }
  // From here the reader owns the handle, and its destructor closes it on the error returns below.
  auto reader = std::make_unique<PsDocumentReader>(Key{}, handle, pieceSize);
  if (!reader->fill()) {
    error = "read error";
    return nullptr;
  }
  const std::string_view head(reader->m_buffer.data(), std::min(reader->m_len, kFirstLineScan));
  const std::string_view firstLine = head.substr(0, head.find('\n'));
  // A first line such as "%!PS-Adobe-3.0 EPSF-3.0" matches both tests; without the EPSF part the
  // file is an ordinary document.
  reader->m_encapsulated =
      firstLine.starts_with(kEncapsulatedStart) && firstLine.find(kEncapsulatedMark) != std::string_view::npos;
  // With no sink this only looks for the first page comment outside embedded documents. Reaching
  // the end instead means the file has no pages of its own and is treated as one.
  const Break first = reader->copy(Lines::Prolog, nullptr);
  if (first == Break::Failed || !reader->rewind()) {
    error = "read error";
    return nullptr;
  }
  reader->m_paged = first == Break::Page;
  return reader;
}

// At least 32 bytes, so that after fewer than 16 unread ones are moved to the front there is still
// room to read a full lookahead.
PsDocumentReader::PsDocumentReader(Key, std::FILE* file, size_t pieceSize)
    : m_file(file), m_buffer(std::max(pieceSize, 2 * kLookahead)) {}

PsDocumentReader::~PsDocumentReader() { std::fclose(m_file); }

// m_eof has to be cleared, or fill would return at once without reading.
bool PsDocumentReader::rewind() {
  m_pos = m_len = 0;
  m_eof = false;
  m_atLineStart = true;
  m_embedded = 0;
  return std::fseek(m_file, 0, SEEK_SET) == 0;
}

// Moves what is left to the buffer's front and reads behind it.
bool PsDocumentReader::fill() {
  if (m_eof) return true;
  std::memmove(m_buffer.data(), m_buffer.data() + m_pos, m_len - m_pos);
  m_len -= m_pos;
  m_pos = 0;
  const size_t got = std::fread(m_buffer.data() + m_len, 1, m_buffer.size() - m_len, m_file);
  m_len += got;
  // A short read means end of file or an error, and ferror tells which. A file that exactly fills
  // the buffer shows its end only on the next call, with got at 0.
  if (got == 0 || m_len < m_buffer.size()) {
    if (std::ferror(m_file)) {
      m_readFailed = true;
      return false;
    }
    m_eof = std::feof(m_file) != 0;
  }
  return true;
}

// At the start of a line: whether it is kept, and whether it opens a page or ends the document.
bool PsDocumentReader::lineStart(Lines lines, bool& keep, bool& page, bool& end) {
  const std::string_view head(m_buffer.data() + m_pos, std::min(m_len - m_pos, kLookahead));
  page = end = false;
  if (head.starts_with(kBeginDocument)) {
    // Tested before the depth goes up, and in the end branch after it goes down, so the outermost
    // pair is treated alike. For two nested documents the depth runs 1, 2, 1, 0, and a prolog
    // keeps only the inner pair. An end without a begin leaves the depth at 0.
    keep = lines == Lines::Page || m_embedded > 0;
    ++m_embedded;
  } else if (head.starts_with(kEndDocument)) {
    if (m_embedded > 0) --m_embedded;
    keep = lines == Lines::Page || m_embedded > 0;
  } else if (m_embedded == 0 && head.starts_with(kPage)) {
    keep = false;
    page = true;
  } else if (m_embedded == 0 && (head.starts_with(kTrailer) || head.starts_with(kEof))) {
    keep = false;
    end = true;
  } else {
    keep = lines == Lines::Page || m_embedded > 0 || !(head.starts_with("%%") || head.starts_with("%!"));
  }
  return keep;
}

// Hands the kept bytes to the sink in runs as large as the buffer, up to the next break.
PsDocumentReader::Break PsDocumentReader::copy(Lines lines, const Sink* sink) {
  size_t run = m_pos;  // kept bytes from here on are not handed over yet
  bool keep = true;
  bool pageLine = false;
  auto flush = [&](size_t upto) {
    const bool ok = !sink || upto <= run || (*sink)(std::string_view(m_buffer.data() + run, upto - run));
    run = upto;
    return ok;
  };
  // fill moves the unread bytes and resets m_pos, so the run has to start again there. Whatever
  // was kept must be flushed first, or it would be overwritten.
  auto refill = [&] {
    const bool ok = fill();
    run = m_pos;
    return ok;
  };
  for (;;) {
    if (m_atLineStart) {
      // A comment could be cut off by the buffer's end, so more is read before the line is judged.
      // At end of file the short rest is judged as it is.
      if (m_len - m_pos < kLookahead && !m_eof) {
        if (!flush(m_pos) || !refill()) return Break::Failed;
        continue;
      }
      if (m_pos == m_len) return flush(m_pos) ? Break::End : Break::Failed;
      bool end = false;
      // A dropped line ends the current run, so the kept bytes before it are handed over now.
      if (!lineStart(lines, keep, pageLine, end) && !flush(m_pos)) return Break::Failed;
      if (end) return Break::End;
      m_atLineStart = false;
    }
    const void* newline = std::memchr(m_buffer.data() + m_pos, '\n', m_len - m_pos);
    // A line without a newline in the buffer runs to its end. m_atLineStart then stays false, and
    // the rest of the line after a refill follows the same keep decision.
    m_pos = newline ? static_cast<const char*>(newline) - m_buffer.data() + 1 : m_len;
    m_atLineStart = newline != nullptr;
    if (!keep) run = m_pos;
    // The break waits until the whole page comment has been consumed, even across a refill, so the
    // next copy starts on the line after it.
    if (pageLine && (newline || m_eof)) {
      m_atLineStart = true;
      return Break::Page;
    }
    if (m_pos == m_len) {
      if (!flush(m_pos)) return Break::Failed;
      if (m_eof) return Break::End;
      if (!refill()) return Break::Failed;
    }
  }
}

// Works once, and only before any page is read. An unpaged file writes nothing here and still
// succeeds, since readPage passes all of it as the single page.
bool PsDocumentReader::readProlog(const Sink& sink) {
  if (m_state != State::Start || m_prologRead) return false;
  m_prologRead = true;
  if (!m_paged) return true;
  const Break stop = copy(Lines::Prolog, &sink);
  m_state = stop == Break::Page ? State::Pages : State::Done;
  return stop != Break::Failed;
}

bool PsDocumentReader::readPage(const Sink& sink) {
  if (m_state == State::Start && !m_paged) {
    // The whole file is the one page; its DSC comments go as a prolog's do.
    m_state = State::Done;
    return copy(Lines::Prolog, &sink) != Break::Failed;
  }
  // The prolog was not asked for, so it is skipped with no sink to reach the first page.
  if (m_state == State::Start) {
    m_prologRead = true;
    const Break stop = copy(Lines::Prolog, nullptr);
    m_state = stop == Break::Page ? State::Pages : State::Done;
    if (stop == Break::Failed) return false;
  }
  if (m_state == State::Done) return false;
  const Break stop = copy(Lines::Page, &sink);
  // Stopping at another page comment leaves a page to read; the trailer, the end of the file or a
  // failure finishes the document.
  m_state = stop == Break::Page ? State::Pages : State::Done;
  return stop != Break::Failed;
}

// Call it before startDoc, which copies the prolog source into the document. The lambda holds a
// reference, so the reader must outlive that use.
void useDocumentProlog(PrintDC& dc, PsDocumentReader& document) {
  if (!document.paged()) return;
  dc.setDocumentProlog([&document](const PostScriptWriter& write) { return document.readProlog(write); });
}

// Expects an open document and neither starts nor ends it; after -1 the caller still has to end or
// abort it. Returns the number of pages printed.
int printDocumentPages(PrintDC& dc, PsDocumentReader& document, std::string& error) {
  const PassThrough kind = document.encapsulated() ? PassThrough::Placed : PassThrough::ShowsItself;
  auto pass = [&](std::string_view piece) { return dc.passThrough(piece, kind); };
  int count = 0;
  while (document.morePages()) {
    ++count;
    if (!dc.startPage() || !document.readPage(pass) || !dc.endPage()) {
      error = document.readFailed() ? "the file cannot be read" : "page " + std::to_string(count) + " did not print";
      return -1;
    }
  }
  // The prolog is read inside the driver's setup, which goes on without it.
  if (document.readFailed()) {
    error = "the file cannot be read";
    return -1;
  }
  return count;
}

}  // namespace host::render
