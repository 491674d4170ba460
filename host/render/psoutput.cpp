#include "host/render/psoutput.h"

#include <cstdio>

namespace host::render {
namespace {

std::string lines(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) {
    out += part;
    out += kEol;
  }
  return out;
}

bool startsWith(std::string_view text, size_t at, std::string_view prefix) {
  return text.substr(at, prefix.size()) == prefix;
}

}  // namespace

std::string dscText(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  return out;
}

std::string dscText(std::string_view text) {
  std::string out;
  for (unsigned char c : text) out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  return out;
}

std::string prologResource() {
  // Device-only code runs in `stopped` so that a printer without the feature
  // (or an interpreter without the device's procsets) keeps printing.
  return "%%BeginResource: procset " + std::string(kCoreProcSet) + std::string(kEol) +
         lines({
             "userdict begin",
             "/d {def} bind def",
             "/featurebegin {countdictstack mark} bind def",
             "/featurecleanup {stopped {$error /newerror false put} if cleartomark",
             " countdictstack exch sub dup 0 gt {{end} repeat} {pop} ifelse} bind def",
             "/startpage {gsave} bind def",
             "/colspRefresh {} bind def",
             "/mysetup matrix def",
             "/pagesave null def",
             "end",
             "%%EndResource",
         });
}

std::string mysetupDefinition(const PageGeometry& page) {
  char text[160];
  const double scale = 72.0 / kDeviceDpi;
  if (page.landscape) {
    std::snprintf(text, sizeof text, "userdict begin /mysetup [0 %.4f %.4f 0 %ld %ld] def end", -scale, -scale,
                  page.widthPt, page.heightPt);
    return text + std::string(kEol);
  }
  std::snprintf(text, sizeof text, "userdict begin /mysetup [%.4f 0 0 %.4f 0 %ld] def end", scale, -scale,
                page.heightPt);
  return text + std::string(kEol);
}

std::string featureCode(std::string_view feature, std::string_view option, std::string_view invocation) {
  std::string out = "featurebegin{" + std::string(kEol);
  out += "%%BeginFeature: *" + std::string(feature) + " " + std::string(option) + std::string(kEol);
  out += invocation;
  if (!invocation.empty() && invocation.back() != '\n') out += kEol;
  out += lines({"%%EndFeature", "}featurecleanup"});
  return out;
}

std::string pageSetup(bool portability) {
  if (portability) return lines({"startpage", "gsave userdict begin /pagesave save def end mysetup concat colspRefresh"});
  return lines({"startpage", "gsave mysetup concat colspRefresh"});
}

std::string pageEnd(bool portability) {
  if (portability) return lines({"userdict /pagesave get restore", "grestore", "grestore"});
  return lines({"grestore", "grestore"});
}

std::string samplePage(int n, int total) {
  char text[512];
  std::snprintf(text, sizeof text,
                "newpath 600 600 moveto 3760 0 rlineto 0 5800 rlineto -3760 0 rlineto closepath 4 setlinewidth "
                "stroke\r\n"
                "/Helvetica findfont [240 0 0 -240 0 0] makefont setfont 900 1200 moveto (Page %d of %d) show\r\n",
                n, total);
  return text;
}

DocumentPages splitDocument(std::string_view text) {
  DocumentPages doc;
  std::string* current = &doc.prolog;
  bool paged = false;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    end = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line = text.substr(at, end - at);
    if (startsWith(text, at, "%%Page:")) {
      doc.pages.emplace_back();
      current = &doc.pages.back();
      paged = true;
    } else if (startsWith(text, at, "%%Trailer") || startsWith(text, at, "%%EOF")) {
      current = nullptr;
    } else if (current && !(current == &doc.prolog && (startsWith(text, at, "%%") || startsWith(text, at, "%!")))) {
      *current += line;
    }
    at = end;
  }
  if (!paged) {
    doc.pages.push_back(std::move(doc.prolog));
    doc.prolog.clear();
  }
  return doc;
}

std::string documentPage(std::string_view body) {
  std::string out = "save /showpage {} def mysetup matrix invertmatrix concat" + std::string(kEol);
  out += body;
  if (!body.empty() && body.back() != '\n') out += kEol;
  return out + "restore" + std::string(kEol);
}

}  // namespace host::render
