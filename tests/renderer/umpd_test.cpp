// The built spooler-side job processor behind the simulated spooler: a
// printer whose "SPLUserModePrinterDriver" names kalpdrvm.dll, the property
// lines written as the kernel-mode build writes them, and the bytes on the port.
#include <windows.h>
#include <winspool.h>

#include <sim/modules.h>
#include <sim/spooler.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/pdvalue.h"
#include "jcl_fixture.h"
#include "renderer/functioncontainer.h"
#include "renderer/spooler/umpdrenderingsystem.h"

namespace {

// Prints whole jobs through the simulated spooler and compares the port with what the job
// processor should have made of them. A PropertyHandler on a fake kernel-mode system produces
// genuine property lines, which print sends with the document data as WritePrinter calls. The
// expected header and trailer come from running the JCL handler inside the test on a JobInfo put
// together the way the processor does it. The processor's name must be in the printer data before
// a job is opened, which SetUp sees to.
constexpr char16_t kProcessorFile[] = u"kalpdrvm.dll";
constexpr char kData[] = "%!PS-Adobe-3.0\n%%Pages: 1\nshowpage\n%%EOF\n";

// Two rendering systems are at work: lineSystem captures the property lines, while the inherited
// system runs the JCL handler for the expected frame. Tests change the printer's settings first,
// build their lines next and print last, because both the lines and the frame follow the settings
// of that moment.
class UmpdTest : public jcltest::JclTest {
 protected:
  void SetUp() override {
    JclTest::SetUp();
    ASSERT_TRUE(sim::installModule("kalpdrvm.dll")) << "kalpdrvm.dll is not built";
    // sizeof counts the terminating NUL, which a REG_SZ value is to include.
    ASSERT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(u"SPLUserModePrinterDriver"), REG_SZ,
                              reinterpret_cast<BYTE*>(const_cast<char16_t*>(kProcessorFile)), sizeof(kProcessorFile)),
              static_cast<DWORD>(ERROR_SUCCESS));
    lineSystem->printer = printer;
    lineSystem->devMode = dm();
    lineSystem->jobInfo = job.get();
    // The fields above are filled in first, so that the handler finds them when it is initialized.
    ASSERT_EQ(lines.initialize(lineSystem.get()), S_OK);
    setKind(2);
  }

  // One property line as the kernel-mode build writes it.
  std::string line(const char* owner, const char* name, const void* data, DWORD cb) {
    // Emptied first, so the first entry afterwards is the line of this very call.
    lineSystem->directWrites.clear();
    EXPECT_EQ(lines.writeProperty(owner, name, PROPERTY_TYPE_BINARY, cb, data), S_OK);
    return lineSystem->directWrites.empty() ? std::string() : lineSystem->directWrites[0];
  }
  std::string serialized(const char* name, const void* data, DWORD cb) {
    // Job-wide properties have kSerializeProperty as owner and their own name as name.
    return line(kSerializeProperty, name, data, cb);
  }
  // The size takes in the driver's private bytes behind the public part.
  std::string publicDm() { return serialized(kPropertyPublicDM, dm(), dm()->dmSize + dm()->dmDriverExtra); }
  std::string jobInfoLine() {
    std::vector<BYTE> blob(job->serializedSize());
    job->serialize(blob.data(), static_cast<DWORD>(blob.size()));
    return serialized(kPropertyJobInfo, blob.data(), static_cast<DWORD>(blob.size()));
  }
  std::string jclState(std::vector<BYTE> state) {
    // The other way round from serialized: the handler is the owner and kSerializeProperty the
    // name, which routes the state to that one function.
    return line(kJclHandlerName, kSerializeProperty, state.data(), static_cast<DWORD>(state.size()));
  }
  // sizeof includes the terminator: seven characters of two bytes, 14 bytes in all.
  std::string startDoc() { return serialized(kPropertyStartDoc, u"report", sizeof(u"report")); }
  std::string beginStream(DWORD value = PROPERTY_BEGINSTREAM_VALUE) {
    return serialized(kPropertyBeginStream, &value, sizeof(value));
  }
  // The six lines of a job, in the kernel-mode build's order.
  std::vector<std::string> jobLines() {
    // The begin-stream line has to come last, since from there on everything is document data,
    // even a well-formed property line.
    return {publicDm(), jobInfoLine(), jclState({0, 0}), startDoc(), publicDm(), beginStream()};
  }

  // Each string one WritePrinter on a fresh handle, then EndDocPrinter and ClosePrinter.
  struct Run {
    DWORD jobId = 0;
    // One entry per write, in the order sent.
    std::vector<BOOL> results;
    jcltest::JclTest::Frame expected;
  };
  Run print(const std::vector<std::string>& writes) {
    Run run;
    HANDLE app = nullptr;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
    EXPECT_TRUE(OpenPrinterW(const_cast<LPWSTR>(jcltest::kPrinter), &app, &defaults));
    DOC_INFO_1W info{const_cast<LPWSTR>(u"report"), nullptr, nullptr};
    run.jobId = StartDocPrinterW(app, 1, reinterpret_cast<BYTE*>(&info));
    // Worked out while the job is open, because the job information is read from the spooler under
    // this job number.
    if (run.jobId != 0) run.expected = expectedFrame(run.jobId);
    for (const std::string& write : writes) {
      DWORD written = 0;
      BOOL ok = WritePrinter(app, const_cast<char*>(write.data()), static_cast<DWORD>(write.size()), &written);
      if (ok) {
        // The full size is reported even for a property line that the processor keeps back. An
        // application would take a smaller count for a partial write.
        EXPECT_EQ(written, write.size());
      }
      run.results.push_back(ok);
    }
    EndDocPrinter(app);
    ClosePrinter(app);
    return run;
  }
  // The header and trailer the job's JCL handler writes for these settings, as the processor sees the job.
  jcltest::JclTest::Frame expectedFrame(DWORD jobId) {
    JobInfo seen;
    seen.fromPrinterAndJob(printer, jobId);
    std::vector<BYTE> blob(job->serializedSize());
    job->serialize(blob.data(), static_cast<DWORD>(blob.size()));
    seen.load(blob.data(), static_cast<DWORD>(blob.size()));
    // Read again after the blob, so values from the printer and the job replace those the blob
    // brought. This mirrors the two public devmode lines around the job information line.
    seen.fromPrinterAndJob(printer, jobId);
    PDValue value(printer);
    // The printer's stored settings are laid over the result last, and just when this check says
    // so.
    if (value.isPsFeatureDisabled(0)) seen.fromPrinterData(&value, PDSOURCE_PRINTER);
    system->jobInfo = &seen;
    return runJob();
  }
  std::string port() {
    std::vector<BYTE> bytes = sim::portBytes(jcltest::kPrinter);
    return std::string(bytes.begin(), bytes.end());
  }

  // Declared before the handler that is initialized with it, so it is destroyed after the handler.
  rendertest::Owned<rendertest::FakeRenderingSystem> lineSystem{
      new rendertest::FakeRenderingSystem(RENDERING_MODE_KERNEL)};
  PropertyHandler lines;
};

TEST_F(UmpdTest, StreamWithoutPropertyLinesPassesUnchanged) {
  // The third and fourth write join to "%QVPS PROPERTY is data", so text that resembles a property
  // line is cut between two writes and must still come out whole. The 70000 characters test a long
  // write without a line end.
  std::vector<std::string> writes = {"%!PS\n", std::string(70000, 'x'), "%QVPS PROPERT", "Y is data\n", "\n%%EOF"};
  Run run = print(writes);
  ASSERT_NE(run.jobId, 0u);
  std::string all;
  for (const std::string& w : writes) all += w;
  EXPECT_EQ(port(), all);
}

TEST_F(UmpdTest, EachWriteIsOneWriteDownstream) {
  // The last of four writes fails downstream only when the processor made exactly one write per call.
  sim::failWritePrinter(ERROR_WRITE_FAULT, 1, 3);
  Run run = print({"%!PS\n", "a\n", "b\n", "c\n"});
  EXPECT_EQ(run.results, (std::vector<BOOL>{TRUE, TRUE, TRUE, FALSE}));
  // The first three writes were reported as successful, yet nothing of the job is expected on the
  // port once the last one has failed.
  EXPECT_EQ(port(), "");
}

TEST_F(UmpdTest, PropertyLinesBecomeHeaderAndTrailer) {
  struct Case {
    const char* name;
    int split;  // 0: one line per write; 1: all lines in one write; n>1: every line cut after n bytes
  };
  const Case kCases[] = {{"one line per write", 0}, {"coalesced", 1}, {"split", 7}, {"split in prefix", 3}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    // The port file of the previous pass would otherwise be compared too. The error code is
    // ignored because there may be no file yet.
    std::filesystem::remove(sim::portFile(jcltest::kPrinter), ec);
    std::vector<std::string> writes;
    std::string joined;
    for (const std::string& l : jobLines()) {
      if (c.split == 0) writes.push_back(l);
      if (c.split == 1) joined += l;
      // With a cut after 7 bytes the six lines become twelve writes, and the data makes thirteen.
      // Each line has to be put together again across the write border.
      if (c.split > 1) {
        writes.push_back(l.substr(0, c.split));
        writes.push_back(l.substr(c.split));
      }
    }
    if (c.split == 1) writes.push_back(joined);
    writes.push_back(kData);
    Run run = print(writes);
    ASSERT_EQ(run.expected.headerResult, S_OK);
    ASSERT_FALSE(run.expected.header.empty());
    // Nothing of the property lines may reach the port, and the frame has to be the same however
    // the lines were cut or joined.
    EXPECT_EQ(port(), run.expected.header + kData + run.expected.trailer);
  }
}

// Percent signs inside data lines are data; a prefix cut after the write's last line end is held.
TEST_F(UmpdTest, LinesAmongPercentSignsAndACutPrefixAreFound) {
  const std::string data = "%!PS\n50% gray %QVPS PROPERTY mid-line\n%%Page: 1 1\n";
  // Hides the fixture's property handler of the same name for the rest of this test.
  std::vector<std::string> lines = jobLines();
  std::string first = data;
  for (size_t i = 0; i + 1 < lines.size(); ++i) first += lines[i];
  // The first write ends with three bytes of the begin-stream line, which must be held back and
  // not sent on as data. The second write brings the rest.
  first += lines.back().substr(0, 3);
  Run run = print({first, lines.back().substr(3), kData});
  ASSERT_FALSE(run.expected.header.empty());
  // Data sent before the property lines comes out ahead of the header, so the header takes the
  // place of the lines and not the start of the job.
  EXPECT_EQ(port(), data + run.expected.header + kData + run.expected.trailer);
}

TEST_F(UmpdTest, RefusedAndForgedLinesAreData) {
  std::string damaged = serialized(kPropertyStartDoc, u"x", sizeof(u"x"));
  damaged[damaged.size() - 4] = 'g';  // not a hex digit
  std::string shortSize = serialized(kPropertyStartDoc, u"x", sizeof(u"x"));
  // Takes two hex digits, one byte of payload, out of an otherwise intact line.
  shortSize.erase(shortSize.size() - 4, 2);
  // Well formed, but sent after the begin-stream line. It must neither change the JCL settings nor
  // disappear from the output.
  std::string forged = jclState({1, 1});
  std::vector<std::string> writes = jobLines();
  writes.insert(writes.begin() + 3, damaged);
  // Both lines go in at index 3, so the one inserted second stands first. That is why shortSize
  // comes before damaged on the port; both appear ahead of the header because the begin-stream
  // line comes after them.
  writes.insert(writes.begin() + 3, shortSize);
  writes.push_back(kData);
  writes.push_back(forged);
  Run run = print(writes);
  EXPECT_EQ(port(), shortSize + damaged + run.expected.header + kData + forged + run.expected.trailer);
}

TEST_F(UmpdTest, UnacceptablePropertiesAreIgnored) {
  std::vector<BYTE> tooSmall(sizeof(DEVMODEW) - 1, 0);
  std::vector<BYTE> overstated(devmodeBytes);
  // Claims 9000 bytes of private data, more than the line carries, so trusting the field would
  // mean reading past the payload.
  reinterpret_cast<DEVMODEW*>(overstated.data())->dmDriverExtra = 9000;
  struct Case {
    const char* name;
    std::string line;
  };
  const Case kCases[] = {
      {"DEVMODE short of its header", serialized(kPropertyPublicDM, tooSmall.data(), (DWORD)tooSmall.size())},
      {"DEVMODE larger than its payload", serialized(kPropertyPublicDM, overstated.data(), (DWORD)overstated.size())},
      {"begin stream of another value", beginStream(4)},
      {"JCL state of three bytes", jclState({1, 1, 1})},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    std::filesystem::remove(sim::portFile(jcltest::kPrinter), ec);
    Run run = print({c.line, kData});
    // These lines are well formed, so they are taken out of the stream even though their content
    // is rejected. No header appears either, since no valid begin-stream line was sent.
    EXPECT_EQ(port(), kData);
  }
}

// The job's blob carries the kernel-mode build's default accounting record;
// the "__PublicDM__" that follows it takes the printer's record again.
TEST_F(UmpdTest, PrinterAccountRecordOutlivesTheBlob) {
  storeDword(u"OEMDisablePSFeatures", 1);
  setKind(1);
  setCapability(0x20000);
  // Four strings divided by NULs. The literal's own terminator adds the second NUL that ends a
  // REG_MULTI_SZ, and sizeof counts it.
  static constexpr char16_t kRecord[] = u"Flags=29\0UserId=acct7\0AccountId=D-42\0Password=pw9\0";
  ASSERT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(u"OEMJobAccountInfo"), REG_MULTI_SZ,
                            reinterpret_cast<BYTE*>(const_cast<char16_t*>(kRecord)), sizeof(kRecord)),
            static_cast<DWORD>(ERROR_SUCCESS));
  std::vector<std::string> writes = jobLines();
  writes.push_back(kData);
  Run run = print(writes);
  ASSERT_EQ(run.expected.headerResult, S_OK);
  // The header lists user, password and account in its own order, not in that of the stored
  // record.
  EXPECT_NE(run.expected.header.find("@JOAU=acct7\r\n@JOEP=pw9\r\n@DAID=D-42\r\n"), std::string::npos)
      << run.expected.header;
  EXPECT_EQ(port(), run.expected.header + kData + run.expected.trailer);
}

TEST_F(UmpdTest, RoutingSwitchedOffLeavesLinesOnThePort) {
  // Without the processor nothing interprets the lines, so the port gets every write as it was
  // sent, property lines included.
  ASSERT_TRUE(sim::setUserModeProcessing(jcltest::kPrinter, false));
  std::vector<std::string> writes = jobLines();
  writes.push_back(kData);
  print(writes);
  std::string all;
  for (const std::string& w : writes) all += w;
  EXPECT_EQ(port(), all);
}

TEST_F(UmpdTest, MissingMonitorOrOwnerLibraryStillPrints) {
  setBool("$UseDocumentMonitor", TRUE);
  storeDword(u"OEMSpecifyJobOwner", 1);
  std::vector<std::string> writes = jobLines();
  writes.push_back(kData);
  Run run = print(writes);
  EXPECT_EQ(run.results, std::vector<BOOL>(writes.size(), TRUE));
  // Skips as many bytes as the expected header has, so this compares what follows the header and
  // not the header's own text.
  EXPECT_EQ(port().substr(run.expected.header.size()), std::string(kData) + run.expected.trailer);
}

TEST_F(UmpdTest, ForeignHandlesAreRefused) {
  HMODULE module = LoadLibraryW((sim::Machine::current().driverDir() + kProcessorFile).c_str());
  ASSERT_NE(module, nullptr);
  // The functions are fetched by ordinal and not by name, so the numbers 1 to 4 of the module's
  // exports must stay as they are.
  auto write = reinterpret_cast<decltype(&DrvSplWritePrinter)>(GetProcAddress(module, MAKEINTRESOURCEA(4)));
  auto close = reinterpret_cast<decltype(&DrvSplClose)>(GetProcAddress(module, MAKEINTRESOURCEA(1)));
  auto endDoc = reinterpret_cast<decltype(&DrvSplEndDoc)>(GetProcAddress(module, MAKEINTRESOURCEA(2)));
  auto start = reinterpret_cast<decltype(&DrvSplStartDoc)>(GetProcAddress(module, MAKEINTRESOURCEA(3)));
  ASSERT_TRUE(write && close && endDoc && start);
  EXPECT_EQ(start(nullptr, 1), nullptr);
  // Readable memory of the right size that no start call returned. It must be refused for what it
  // contains, where the null handle is refused outright.
  std::vector<BYTE> foreign(sizeof(SpoolerJobBlock), 0);
  for (HANDLE handle : {HANDLE(nullptr), HANDLE(foreign.data())}) {
    DWORD written = 7;
    // Set to zero before each call, so the error found afterwards belongs to that call and is not
    // left over from the previous one.
    SetLastError(0);
    EXPECT_FALSE(write(handle, const_cast<char*>("x"), 1, &written));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0);
    endDoc(handle);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0);
    close(handle);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
  // Comes last, because the four function pointers point into the module.
  FreeLibrary(module);
}

}  // namespace
