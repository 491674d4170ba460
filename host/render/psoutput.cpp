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

std::string numCopiesCode(int copies) {
  const std::string count = std::to_string(copies);
  return "featurebegin{" + std::string(kEol) + "%%BeginNonPPDFeature: NumCopies " + count + std::string(kEol) +
         "<</NumCopies " + count + ">>setpagedevice" + std::string(kEol) +
         lines({"%%EndNonPPDFeature", "}featurecleanup"});
}

std::string applicationPageBegin(bool placed) {
  return std::string(placed ? "save /showpage {} def" : "save") + " mysetup matrix invertmatrix concat" +
         std::string(kEol);
}

std::string applicationPageEnd(bool atLineStart) {
  return (atLineStart ? std::string() : std::string(kEol)) + "restore" + std::string(kEol);
}

}  // namespace host::render
