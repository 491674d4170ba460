#include "pjl_grammar.h"

#include <algorithm>
#include <array>
#include <vector>

namespace e2e {
namespace {

constexpr std::string_view kUel = "\x1b%-12345X";

// The device's attribute vocabulary and the job-language variables the header may set.
constexpr std::array<std::string_view, 16> kAttributes = {"HOAD", "JCID", "JOAU", "JOAP", "JOEP", "CNAM", "NLPP", "DAID", "ACID",
                                                          "ACEP", "ACNA", "ACPR", "ACPW", "EPWD", "PRTM", "BANR"};
constexpr std::string_view kMailAttribute = "JCRQ";
constexpr std::array<std::string_view, 3> kUnquotedVariables = {"JOBMODE", "HOLD", "HOLDTYPE"};
constexpr std::array<std::string_view, 4> kQuotedVariables = {"HOLDKEY", "HOLDENCRYPTKEY", "USERNAME", "JOBNAME"};

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

bool known(std::string_view name) {
  return name == kMailAttribute || std::find(kAttributes.begin(), kAttributes.end(), name) != kAttributes.end();
}
template <size_t N>
bool among(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A value with no control byte and, inside quotes, no double quote.
std::string checkValue(std::string_view value, bool quoted = true) {
  for (unsigned char c : value) {
    if (isControl(c)) return "a control byte in a value";
    if (quoted && c == '"') return "a stray quote in a value";
  }
  return "";
}
// A token of upper-case letters, digits and underscores, as unquoted values are.
bool isToken(std::string_view value) {
  return !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// "@NAME=value" of the attribute dialect, bare (where a quote is plain text) or inside JOBATTR.
std::string checkAttribute(std::string_view text, bool quoted) {
  if (!text.starts_with("@")) return "an attribute without its at sign";
  const auto equals = text.find('=');
  if (equals == std::string_view::npos) return "an attribute without '='";
  if (!known(text.substr(1, equals - 1))) return "an unknown attribute " + std::string(text.substr(1, equals - 1));
  return checkValue(text.substr(equals + 1), quoted);
}

// One quoted value: the quotes frame it exactly.
std::string checkQuoted(std::string_view value) {
  if (value.size() < 2 || !value.starts_with("\"") || !value.ends_with("\"")) return "a value not in quotes";
  return checkValue(value.substr(1, value.size() - 2));
}

std::string checkPjlLine(std::string_view line, bool last) {
  if (line == "@PJL ENTER LANGUAGE=POSTSCRIPT") return last ? "" : "ENTER LANGUAGE before the last line";
  if (last) return "the last line is not ENTER LANGUAGE";
  if (line == "@PJL JOB MODE=PRINTER") return "";
  if (line.starts_with("@PJL JOBINFO JOBCLIENTID=")) {
    const auto value = line.substr(25);
    return value.empty() ? "an empty client id" : checkValue(value);
  }
  if (!line.starts_with("@PJL SET ")) return "an unknown command";
  const auto body = line.substr(9);
  const auto equals = body.find('=');
  if (equals == std::string_view::npos) return "SET without '='";
  const auto name = body.substr(0, equals);
  const auto value = body.substr(equals + 1);
  if (name == "JOBATTR") {
    if (const auto quoted = checkQuoted(value); !quoted.empty()) return quoted;
    return checkAttribute(value.substr(1, value.size() - 2), true);
  }
  if (among(kUnquotedVariables, name)) return isToken(value) ? "" : "a bad unquoted value";
  if (among(kQuotedVariables, name)) return checkQuoted(value);
  return "an unknown variable " + std::string(name);
}

std::string checkOwnLine(std::string_view line, bool last) {
  if (line == "@PL>PostScript") return last ? "" : "the language switch before the last line";
  if (last) return "the last line is not the language switch";
  if (line == "@JOMO=PRINTER") return "";
  return checkAttribute(line, false);
}

}  // namespace

std::string checkJobHeader(std::string_view header) {
  if (!header.starts_with(kUel)) return "no universal exit at the start";
  std::string_view rest = header.substr(kUel.size());
  std::vector<std::string_view> lines;
  while (!rest.empty()) {
    const auto end = rest.find("\r\n");
    if (end == std::string_view::npos) return "a line without CR LF at the end";
    const auto line = rest.substr(0, end);
    if (line.find_first_of("\r\n\x1b") != std::string_view::npos) return "a CR, LF or ESC inside a line";
    lines.push_back(line);
    rest.remove_prefix(end + 2);
  }
  if (lines.empty()) return "no line after the universal exit";
  const bool pjl = lines.front().starts_with("@PJL ");
  if (pjl ? lines.front() != "@PJL SET JOBMODE=PRINTER" && lines.front() != "@PJL JOB MODE=PRINTER"
          : lines.front() != "@JOMO=PRINTER")
    return "the first line is not the job mode";
  for (size_t n = 0; n < lines.size(); ++n) {
    if (lines[n].starts_with("@PJL ") != pjl) return "line " + std::to_string(n + 1) + ": dialects mixed";
    const bool last = n + 1 == lines.size();
    const auto fault = pjl ? checkPjlLine(lines[n], last) : checkOwnLine(lines[n], last);
    if (!fault.empty()) return "line " + std::to_string(n + 1) + " \"" + std::string(lines[n]) + "\": " + fault;
  }
  return "";
}

}  // namespace e2e
