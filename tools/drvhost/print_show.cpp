#include "print_show.h"

#include <cstdio>
#include <vector>

namespace drvhost {
namespace {

constexpr std::string_view kPostScriptStart = "%!PS-Adobe";
constexpr std::string_view kEof = "%%EOF";
constexpr std::string_view kInsertBegin = "%-OEMPluginInsertBegin";
constexpr std::string_view kInsertEnd = "%-OEMPluginInsertEnd";

std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return lines;
}

std::string readable(std::string_view line) {
  std::string out;
  for (unsigned char c : line) {
    if (c == 0x1B) {
      out += "<ESC>";
    } else if (c == 0x04) {
      out += "<EOT>";
    } else if (c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void section(std::string& out, std::string_view title, std::string_view text) {
  out += title;
  out += ":\n";
  if (text.empty()) out += "  (none)\n";
  for (std::string_view line : linesOf(text)) out += "  " + readable(line) + "\n";
}

}  // namespace

PostScriptSpan findPostScript(std::string_view job) {
  PostScriptSpan span;
  for (size_t at = job.find(kPostScriptStart); at != std::string_view::npos; at = job.find(kPostScriptStart, at + 1)) {
    if (at == 0 || job[at - 1] == '\n' || job[at - 1] == '\r' || job[at - 1] == 'X') {
      span.begin = at;
      break;
    }
  }
  if (span.begin == std::string_view::npos) return span;
  size_t eof = job.rfind(kEof);
  if (eof == std::string_view::npos || eof < span.begin) {
    span.end = job.size();
    return span;
  }
  size_t end = job.find('\n', eof);
  span.end = end == std::string_view::npos ? job.size() : end + 1;
  return span;
}

std::string showJob(std::string_view job) {
  std::string out;
  const PostScriptSpan span = findPostScript(job);
  if (span.begin == std::string_view::npos) {
    section(out, "job (no PostScript)", job);
    return out;
  }
  section(out, "job-control header", job.substr(0, span.begin));
  out += "PostScript (" + std::to_string(span.end - span.begin) + " bytes):\n";
  bool inInsert = false;
  for (std::string_view line : linesOf(job.substr(span.begin, span.end - span.begin))) {
    if (line.starts_with(kInsertBegin)) {
      inInsert = true;
      out += "  plug-in:\n";
    } else if (line.starts_with(kInsertEnd)) {
      inInsert = false;
    } else if (inInsert) {
      out += "  | " + readable(line) + "\n";
    } else if ((line.starts_with("%%") || line.starts_with("%!")) && !line.starts_with("%%EndFeature")) {
      out += "  " + readable(line) + "\n";
    }
  }
  section(out, "trailer", job.substr(span.end));
  return out;
}

}  // namespace drvhost
