#include "print_show.h"

#include <windows.h>

#include <sim/text.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace drvhost {
namespace {

constexpr size_t kPieceSize = 64 * 1024;
constexpr uint64_t kNone = UINT64_MAX;

constexpr std::string_view kPostScriptStart = "%!PS-Adobe";
constexpr std::string_view kEof = "%%EOF";
constexpr std::string_view kInsertBegin = "%-OEMPluginInsertBegin";
constexpr std::string_view kInsertEnd = "%-OEMPluginInsertEnd";
// Feature ends add nothing to what their beginnings show.
constexpr std::string_view kHiddenComments[] = {"%%EndFeature", "%%EndNonPPDFeature"};
// Enough of a PostScript line to tell how it is shown.
constexpr size_t kClassifyBytes = kInsertBegin.size();

using PieceHandler = std::function<bool(std::string_view piece)>;

bool forEachPiece(std::FILE* file, const PieceHandler& handle) {
  std::vector<char> buffer(kPieceSize);
  for (;;) {
    const size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
    if (got && !handle(std::string_view(buffer.data(), got))) return false;
    if (got < buffer.size()) return !std::ferror(file);
  }
}

// Where the PostScript starts (the first "%!PS-Adobe" at a line's start or
// behind a UEL) and ends (behind the line of the last "%%EOF").
class SpanFinder {
 public:
  void feed(std::string_view piece) {
    std::string window = m_tail + std::string(piece);
    const uint64_t windowStart = m_offset - m_tail.size();
    const size_t fresh = m_tail.size();  // matches must reach past what was searched before
    if (m_begin == kNone) {
      for (size_t at = window.find(kPostScriptStart); at != std::string::npos;
           at = window.find(kPostScriptStart, at + 1)) {
        if (at + kPostScriptStart.size() <= fresh) continue;
        const char before = at > 0 ? window[at - 1] : '\n';
        const bool lineStart = windowStart + at == 0 || before == '\n' || before == '\r' || before == 'X';
        if (lineStart) {
          m_begin = windowStart + at;
          break;
        }
      }
    }
    for (size_t at = window.find(kEof); at != std::string::npos; at = window.find(kEof, at + 1)) {
      if (at + kEof.size() <= fresh) continue;
      m_lastEof = windowStart + at;
      m_lastEofEnd = kNone;
    }
    if (m_lastEof != kNone && m_lastEofEnd == kNone) {
      const uint64_t from = std::max<uint64_t>(m_lastEof + kEof.size(), m_offset);
      const size_t nl = window.find('\n', static_cast<size_t>(from - windowStart));
      if (nl != std::string::npos) m_lastEofEnd = windowStart + nl + 1;
    }
    m_offset += piece.size();
    const size_t keep = std::min(window.size(), kPostScriptStart.size());
    m_tail = window.substr(window.size() - keep);
  }

  // The start (kNone without PostScript) and the end.
  std::pair<uint64_t, uint64_t> span() const {
    if (m_begin == kNone) return {kNone, 0};
    if (m_lastEof == kNone || m_lastEof < m_begin || m_lastEofEnd == kNone) return {m_begin, m_offset};
    return {m_begin, m_lastEofEnd};
  }

 private:
  uint64_t m_offset = 0;
  std::string m_tail;
  uint64_t m_begin = kNone;
  uint64_t m_lastEof = kNone;
  uint64_t m_lastEofEnd = kNone;
};

void appendHex(std::string& out, unsigned char c) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "<%02X>", c);
  out += hex;
}

// One line's bytes as text: decoded from the code page, a lead byte or a
// CR kept back until the next byte tells what it is.
class LineText {
 public:
  explicit LineText(UINT codePage) : m_codePage(codePage) {}

  void put(std::string_view bytes, std::string& out) {
    for (unsigned char c : bytes) putByte(c, out);
  }
  // The line's end: a CR before it belongs to the line end.
  void end(std::string& out) {
    if (m_held == '\r') {
      m_hasHeld = false;
    } else if (m_hasHeld) {
      appendHex(out, m_held);
      m_hasHeld = false;
    }
  }

 private:
  void putByte(unsigned char c, std::string& out) {
    if (m_hasHeld) {
      // A CR inside the line, or a lead byte whose pair does not convert, stands as hex.
      m_hasHeld = false;
      if (m_held != '\r' && decode({static_cast<char>(m_held), static_cast<char>(c)}, out)) return;
      appendHex(out, m_held);
    }
    if (c == '\r' || (c >= 0x80 && IsDBCSLeadByteEx(m_codePage, c))) {
      m_held = c;
      m_hasHeld = true;
    } else if (c == 0x1B) {
      out += "<ESC>";
    } else if (c == 0x04) {
      out += "<EOT>";
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else if (c < 0x80 || !decode(std::string(1, static_cast<char>(c)), out)) {
      appendHex(out, c);
    }
  }

  // One character of the code page, unless it does not convert or converts to a
  // control character or to the private use area (the code page's unassigned bytes).
  bool decode(const std::string& bytes, std::string& out) const {
    WCHAR wide[2] = {};
    const int n = MultiByteToWideChar(m_codePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                      wide, 2);
    const char16_t c = n == 1 ? wide[0] : 0;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0xE000 && c <= 0xF8FF)) return false;
    out += sim::toUtf8(std::u16string_view(wide, 1));
    return true;
  }

  UINT m_codePage;
  unsigned char m_held = 0;
  bool m_hasHeld = false;
};

// The readable form, fed the job's bytes in order once their span is known.
class JobShower {
 public:
  JobShower(std::pair<uint64_t, uint64_t> span, UINT codePage, std::string& out)
      : m_begin(span.first), m_end(span.second), m_text(codePage), m_out(out) {}

  void start() { sectionTitle(m_begin == kNone ? "job (no PostScript)" : "job-control header"); }

  void feed(std::string_view piece) {
    while (!piece.empty()) {
      const uint64_t limit = m_section == Section::Header && m_begin != kNone ? m_begin
                             : m_section == Section::PostScript             ? m_end
                                                                            : kNone;
      const size_t take = limit == kNone ? piece.size() : static_cast<size_t>(std::min<uint64_t>(limit - m_offset, piece.size()));
      if (take == 0) {
        nextSection();
        continue;
      }
      section(piece.substr(0, take));
      m_offset += take;
      piece.remove_prefix(take);
    }
  }

  void finish() {
    while (m_section != Section::Trailer && m_begin != kNone) nextSection();
    endSection();
  }

 private:
  enum class Section { Header, PostScript, Trailer };
  enum class Shown { Undecided, Skipped, Plain, Insert };

  void sectionTitle(std::string_view title) {
    m_out += title;
    m_out += ":\n";
    m_sectionEmpty = true;
  }

  void nextSection() {
    endSection();
    if (m_section == Section::Header) {
      m_section = Section::PostScript;
      m_out += "PostScript (" + std::to_string(m_end - m_begin) + " bytes):\n";
    } else {
      m_section = Section::Trailer;
      sectionTitle("trailer");
    }
  }

  void endSection() {
    if (m_inLine) endLine();
    if (m_section != Section::PostScript && m_sectionEmpty) m_out += "  (none)\n";
  }

  void section(std::string_view bytes) {
    while (!bytes.empty()) {
      if (!m_inLine) startLine();
      const size_t nl = bytes.find('\n');
      lineBytes(bytes.substr(0, nl));
      if (nl == std::string_view::npos) return;
      endLine();
      bytes.remove_prefix(nl + 1);
    }
  }

  void startLine() {
    m_inLine = true;
    m_sectionEmpty = false;
    m_prefix.clear();
    m_shown = Shown::Undecided;
    if (m_section != Section::PostScript) {
      m_shown = Shown::Plain;
      m_out += "  ";
    }
  }

  void lineBytes(std::string_view bytes) {
    if (m_shown == Shown::Undecided) {
      const size_t more = std::min(bytes.size(), kClassifyBytes - m_prefix.size());
      m_prefix.append(bytes.substr(0, more));
      bytes.remove_prefix(more);
      if (m_prefix.size() < kClassifyBytes) return;
      classify();
    }
    if (m_shown == Shown::Plain || m_shown == Shown::Insert) m_text.put(bytes, m_out);
  }

  void endLine() {
    if (m_shown == Shown::Undecided) classify();
    if (m_shown == Shown::Plain || m_shown == Shown::Insert) {
      m_text.end(m_out);
      m_out += "\n";
    }
    m_inLine = false;
  }

  // How a PostScript line is shown, from its first bytes; what has come so far goes out.
  void classify() {
    const std::string_view line(m_prefix);
    const bool hidden = std::any_of(std::begin(kHiddenComments), std::end(kHiddenComments),
                                    [&](std::string_view c) { return line.starts_with(c); });
    m_shown = Shown::Skipped;
    if (line.starts_with(kInsertBegin)) {
      m_inInsert = true;
      m_out += "  plug-in:\n";
    } else if (line.starts_with(kInsertEnd)) {
      m_inInsert = false;
    } else if (m_inInsert) {
      m_shown = Shown::Insert;
      m_out += "  | ";
    } else if ((line.starts_with("%%") || line.starts_with("%!")) && !hidden) {
      m_shown = Shown::Plain;
      m_out += "  ";
    }
    if (m_shown != Shown::Skipped) m_text.put(line, m_out);
  }

  uint64_t m_begin;
  uint64_t m_end;
  LineText m_text;
  std::string& m_out;
  uint64_t m_offset = 0;
  Section m_section = Section::Header;
  bool m_sectionEmpty = true;
  bool m_inLine = false;
  bool m_inInsert = false;
  Shown m_shown = Shown::Undecided;
  std::string m_prefix;
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool showJob(const std::filesystem::path& job, std::FILE* out, std::string& error) {
  std::unique_ptr<std::FILE, FileCloser> in(std::fopen(job.c_str(), "rb"));
  if (!in) {
    error = std::strerror(errno);
    return false;
  }
  SpanFinder finder;
  if (!forEachPiece(in.get(), [&](std::string_view piece) {
        finder.feed(piece);
        return true;
      }) ||
      std::fseek(in.get(), 0, SEEK_SET) != 0) {
    error = "cannot read the job";
    return false;
  }
  std::string text;
  JobShower shower(finder.span(), GetACP(), text);
  auto flush = [&] {
    const bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    text.clear();
    return ok;
  };
  shower.start();
  const bool read = forEachPiece(in.get(), [&](std::string_view piece) {
    shower.feed(piece);
    return text.size() < kPieceSize || flush();
  });
  if (!read) {
    error = "cannot read the job or write what it shows";
    return false;
  }
  shower.finish();
  if (!flush() || std::fflush(out) != 0) {
    error = "cannot write what the job shows";
    return false;
  }
  return true;
}

}  // namespace drvhost
