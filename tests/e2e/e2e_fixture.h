// One print job through the whole chain on a fresh machine: the family's
// printer with chosen printer data, GDI's print path, the core driver, the
// rendering plug-in and the spooler, the job's identity fixed.
#pragma once

#include <gtest/gtest.h>
#include <sim/spooler.h>
#include <windows.h>
#include <winspool.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/devmode.h"
#include "common/dmvalue.h"
#include "host/coreui/devmode.h"
#include "host/coreui/featurekeyword.h"
#include "host/render/printdc.h"
#include "host/render/psoutput.h"
#include "tests/host/printer_fixture.h"

namespace e2e {

inline constexpr char kUel[] = "\x1b%-12345X";
inline constexpr std::string_view kPsStart = "%!PS-Adobe-3.0";
// The core driver ends its PostScript with this line (its line end is the host's choice: CR LF).
inline constexpr std::string_view kPsEnd = "%%EOF\r\n";

// What reached the port, cut at the PostScript's first and last line.
struct Job {
  bool printed = false;
  std::string bytes;
  std::string header;      // before "%!PS-Adobe-3.0"
  std::string postscript;  // "%!PS-Adobe-3.0" up to and with "%%EOF" CR LF
  std::string trailer;     // after it
};

inline Job split(std::string bytes) {
  Job job;
  job.bytes = std::move(bytes);
  const auto start = job.bytes.find(kPsStart);
  const auto end = job.bytes.rfind(kPsEnd);
  if (start == std::string::npos || end == std::string::npos || end < start) {
    job.header = job.bytes;
    return job;
  }
  job.header = job.bytes.substr(0, start);
  job.postscript = job.bytes.substr(start, end + kPsEnd.size() - start);
  job.trailer = job.bytes.substr(end + kPsEnd.size());
  return job;
}

// Private ($) settings of the plug-in's DEVMODE part, set before the PDEV takes it.
struct PrivateSetting {
  enum Kind { Text, Wide, Bool, Dword } kind = Text;
  std::string keyword;
  std::string text{};
  std::u16string wide{};
  DWORD number = 0;
};

struct JobRequest {
  host::render::StreamStart start = host::render::StreamStart::AtFirstPage;
  int pages = 1;
  std::u16string document = u"report";
  std::u16string user = u"bob";  // the job's identity as the spooler reports it
  std::u16string host = u"pc1";
  short copies = 1;
  std::vector<PrivateSetting> settings{};
  std::vector<std::pair<std::string, std::string>> features{};  // PPD and % features
  // Every call into either plug-in, as PrintDCOptions::trace.
  std::function<void(const std::string&)> trace{};
};

// The printer installed and initialised as the spooler does; its data may change afterwards.
class E2eTest : public printer_test::OpenedPrinterTest {
 protected:
  void setData(const char16_t* name, DWORD value) { installed_->setDword(name, value); }
  void setText(const char16_t* name, std::u16string_view text) { installed_->setText(name, std::u16string(text)); }
  // A REG_MULTI_SZ value: each line with its terminator, then one more.
  void setLines(const char16_t* name, const std::vector<std::u16string>& lines) {
    std::u16string value;
    for (const auto& line : lines) value += line + u'\0';
    value += u'\0';
    installed_->setData(name, REG_MULTI_SZ, value.data(), static_cast<DWORD>(value.size() * 2));
  }
  void setCapability(DWORD bits) { installed_->setCapability(bits); }
  // The job-control frame: dialect, capability bits and job-owner mode.
  void setJobControl(DWORD kind, DWORD capability = 0, DWORD ownerMode = 0) {
    setData(u"OEMSupportJCL", kind);
    setCapability(capability);
    setData(u"OEMSpecifyJobOwner", ownerMode);
  }
  // Feature 0 of "OEMDisablePSFeatures": set is the pass-through path.
  void setPassThrough(bool on) { setData(u"OEMDisablePSFeatures", on ? 1 : 0); }
  // The installable hard disk, as the core driver keeps installable options.
  void fitHardDisk() {
    static constexpr char kRecords[] = "QVHardDisk\0True\0\nTVHardDisk\0True\0\n";
    installed_->setData(u"FeatureKeyword", REG_BINARY, kRecords, sizeof(kRecords));
    setData(u"FeatureKeywordSize", sizeof(kRecords));
  }
  // The printer's "%CtrlDAfter", kept as the core driver keeps it.
  void setCtrlDAfter(const std::string& option) {
    std::string error;
    ASSERT_TRUE(host::coreui::writeFeatureKeywords(printer_, {{std::string(host::coreui::kCtrlDAfterFeature), option}},
                                                   error))
        << error;
  }

  static bool applyPrivate(std::vector<BYTE>& devmode, const std::vector<PrivateSetting>& settings, std::string& why) {
    if (settings.empty()) return true;
    auto parts = host::coreui::partsOf(devmode);
    if (!parts.oem) {
      why = "the DEVMODE has no plug-in part";
      return false;
    }
    DevmodeValues values(reinterpret_cast<OemDevmode*>(parts.oem), nullptr, nullptr);
    for (const auto& s : settings) {
      BOOL done = FALSE;
      switch (s.kind) {
        case PrivateSetting::Text: done = values.setValue(s.keyword.c_str(), OEMDM_TYPE_ANSI, s.text.c_str()); break;
        case PrivateSetting::Wide: done = values.setValue(s.keyword.c_str(), OEMDM_TYPE_WIDE, s.wide.c_str()); break;
        case PrivateSetting::Bool: done = values.setBool(s.keyword.c_str(), s.number != 0); break;
        case PrivateSetting::Dword: done = values.setDword(s.keyword.c_str(), s.number); break;
      }
      if (!done) {
        why = "cannot set " + s.keyword;
        return false;
      }
    }
    return true;
  }

  // Prints the request through GDI's path; what reached the port, split.
  Job print(const JobRequest& request) {
    host::render::PrintDCOptions options{.streamStart = request.start};
    options.trace = request.trace;
    options.adjustDevmode = [&request](std::vector<BYTE>& devmode, const host::coreui::PpdModel& model,
                                       std::string& why) {
      auto parts = host::coreui::partsOf(devmode);
      if (!parts.pub || !parts.core) return false;
      if (!request.features.empty()) {
        auto shared = std::shared_ptr<const host::coreui::PpdModel>(std::shared_ptr<void>(), &model);
        host::coreui::FeatureSettings features(shared);
        host::coreui::readSettings(*parts.pub, devmode.size(), parts.core, features);
        for (const auto& [key, value] : request.features) {
          if (!features.set(key, value)) {
            why = "no feature " + key + "=" + value;
            return false;
          }
        }
        host::coreui::writeSettings(features, *parts.pub, *parts.core);
      }
      parts.pub->dmCopies = request.copies;
      parts.pub->dmFields |= DM_COPIES;
      return applyPrivate(devmode, request.settings, why);
    };
    std::string error;
    auto dc = host::render::PrintDC::create(printer_test::kPrinter, nullptr, 0, std::move(options), error);
    EXPECT_TRUE(dc) << error;
    if (!dc) return {};
    EXPECT_NE(dc->startDoc({.document = request.document, .userName = request.user, .machineName = request.host}, error), 0u) << error;
    for (int n = 1; n <= request.pages; ++n) {
      EXPECT_TRUE(dc->startPage());
      EXPECT_TRUE(dc->drawPage(host::render::samplePage(n, request.pages)));
      EXPECT_TRUE(dc->endPage());
    }
    const bool ended = dc->endDoc(error);
    EXPECT_TRUE(ended) << error;
    auto bytes = dc->spool()->delivered();
    Job job = split(bytes ? std::string(bytes->begin(), bytes->end()) : std::string());
    job.printed = ended && bytes.has_value();
    return job;
  }
};

// Control bytes shown readably in failure messages.
inline std::string visible(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1b) out += "<ESC>";
    else if (c == 0x04) out += "<EOT>";
    else if (c == '\r') out += "<CR>";
    else if (c == '\n') out += "<LF>\n";
    else if (c < 0x20 || c == 0x7f) out += "<" + std::to_string(c) + ">";
    else out += static_cast<char>(c);
  }
  return out;
}

}  // namespace e2e
