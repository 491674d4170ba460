#include "command_line.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>
#include <system_error>

namespace drvhost {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kStatelessCommand = "check-modules";

// The length of the UTF-8 sequence at the start of text, or 0 when it is not
// the shortest form of a scalar value; cp receives the value.
size_t decodeUtf8(std::string_view text, char32_t& cp) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  struct Form {
    unsigned char firstLead, lastLead, leadBits;
    size_t length;
    char32_t min;
  };
  constexpr Form kForms[] = {{0xC2, 0xDF, 0x1F, 2, 0x80}, {0xE0, 0xEF, 0x0F, 3, 0x800}, {0xF0, 0xF4, 0x07, 4, 0x10000}};
  for (const Form& f : kForms) {
    if (lead >= f.firstLead && lead <= f.lastLead) {
      length = f.length;
      cp = lead & f.leadBits;
      min = f.min;
    }
  }
  if (!length) return 0;
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  return cp < min || cp > 0x10FFFF || surrogate ? 0 : length;
}

// C0, DEL and C1.
bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

// The argument with every byte of a refused sequence as \xNN, so that the
// refusal stays one line.
std::string shown(std::string_view arg) {
  std::string out;
  for (size_t at = 0; at < arg.size();) {
    char32_t cp = 0;
    size_t length = decodeUtf8(arg.substr(at), cp);
    const bool plain = length && !isControl(cp);
    if (!length) length = 1;
    for (size_t i = 0; i < length; ++i) {
      if (plain) {
        out += arg[at + i];
      } else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(arg[at + i]));
        out += hex;
      }
    }
    at += length;
  }
  return out;
}

// Missing, or a folder; a path below a file is neither.
std::optional<std::string> stateDirProblem(const fs::path& stateDir) {
  for (fs::path at = stateDir; !at.empty(); at = at.parent_path()) {
    std::error_code ec;
    const fs::file_status status = fs::status(at, ec);
    if (fs::exists(status)) {
      if (fs::is_directory(status)) return std::nullopt;
      const std::string problem = "the state folder \"" + stateDir.string() + "\" is not a folder";
      return at == stateDir ? problem : problem + " (\"" + at.string() + "\" is a file)";
    }
    if (at == at.parent_path()) break;
  }
  return std::nullopt;
}

// An exception's text on one line.
std::string oneLine(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return text;
}

}  // namespace

std::optional<std::string> argumentProblem(std::string_view arg) {
  for (size_t at = 0; at < arg.size();) {
    char32_t cp = 0;
    const size_t length = decodeUtf8(arg.substr(at), cp);
    if (!length) return "argument \"" + shown(arg) + "\" is not UTF-8";
    if (isControl(cp)) return "argument \"" + shown(arg) + "\" holds a control character";
    at += length;
  }
  return std::nullopt;
}

std::optional<std::string> checkArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (auto problem = argumentProblem(argv[i])) return problem;
  }
  return std::nullopt;
}

int runCommand(std::string_view name, int (*run)(const Invocation&), const Invocation& call,
               std::optional<StateAccess> access) {
  try {
    if (name != kStatelessCommand) {
      if (auto problem = stateDirProblem(call.stateDir)) return fail(*problem);
    }
    std::string error;
    if (access && !lockState(call.stateDir, *access, error)) return fail(error);
    return run(call);
  } catch (const std::bad_alloc&) {
    std::fputs("drvhost: out of memory\n", stderr);
  } catch (const std::exception& e) {
    return fail(oneLine(e.what()));
  } catch (...) {
    std::fputs("drvhost: the command failed\n", stderr);
  }
  return 1;
}

}  // namespace drvhost
