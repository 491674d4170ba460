// The core driver's own PostScript text: DSC comments, the prolog that
// defines what the plug-ins' additions call, feature code, page framing and
// the pages of a sample document. Every line ends with CR LF.
#pragma once

#include <string>
#include <string_view>

namespace host::render {

inline constexpr std::string_view kEol = "\r\n";
// Ctrl-D: the end-of-job byte a serial or parallel PostScript device expects.
inline constexpr std::string_view kEndOfJob = "\x04";
// The procset of the prolog, as the trailer lists it.
inline constexpr std::string_view kCoreProcSet = "KalpCore 1.0 0";
// Device units of mysetup.
inline constexpr int kDeviceDpi = 600;

// A document text as a DSC comment value: printable ASCII, anything else '?'.
std::string dscText(std::u16string_view text);
std::string dscText(std::string_view text);

// The procset resource, from %%BeginResource to %%EndResource.
std::string prologResource();

// The device's coordinate system for this sheet, in points.
struct PageGeometry {
  long widthPt = 595;
  long heightPt = 842;
  bool landscape = false;
};
// "userdict begin /mysetup [...] def end" for the sheet.
std::string mysetupDefinition(const PageGeometry& page);

// featurebegin{ %%BeginFeature ... %%EndFeature }featurecleanup around PPD code.
std::string featureCode(std::string_view feature, std::string_view option, std::string_view invocation);

// After %%BeginPageSetup and the plug-in's page-setup text: the page's
// graphics states; the Portability form keeps the page in a save object.
std::string pageSetup(bool portability);
// Closes what pageSetup opened, before showpage.
std::string pageEnd(bool portability);

// The marks of page n of a generated document of `total` pages, in device units.
std::string samplePage(int n, int total);

// The job's copy count for the page device, as a feature the device may lack.
std::string numCopiesCode(int copies);

// Around an application's own page: default user space in a save object;
// placed, its own showpage does nothing and the driver's shows the page.
std::string applicationPageBegin(bool placed);
std::string applicationPageEnd(bool atLineStart);

}  // namespace host::render
