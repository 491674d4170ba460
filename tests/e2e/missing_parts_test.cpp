// Optional outside modules that are not there: the job still prints, its
// header without what they would have given.
#include <filesystem>

#include "jcl_expect.h"

namespace e2e {
namespace {

using host::render::StreamStart;

// Kind 3 owner form, pass-through (the path that asks the job-owner library):
// no host-address attribute without the library, so the deferred path's header.
std::string headerWithoutOwnerStrings() { return ownerHeader(3, Path::Deferred); }

class MissingPartsTest : public E2eTest, public testing::WithParamInterface<StreamStart> {
 protected:
  void frame() {
    setJobControl(3);
    setPassThrough(true);
  }
};

TEST_P(MissingPartsTest, NoJobOwnerLibrary) {
  frame();
  std::filesystem::path library;
  ASSERT_TRUE(machine_->toHostPath(machine_->driverDir() + u"kalzown32.dll", library));
  ASSERT_TRUE(std::filesystem::remove(library));
  const Job job = print({.start = GetParam(), .pages = 2});
  ASSERT_TRUE(job.printed);
  ASSERT_FALSE(job.postscript.empty());
  EXPECT_EQ(visible(job.header), visible(headerWithoutOwnerStrings()));
  EXPECT_EQ(visible(job.trailer), visible(trailerOf(3)));
}

// The monitor is asked for but none is registered: no client id, printing goes on.
TEST_P(MissingPartsTest, NoDocumentMonitor) {
  frame();
  setCapability(0x2);
  const Job job = print({.start = GetParam(),
                         .pages = 2,
                         .settings = {{PrivateSetting::Bool, "$UseDocumentMonitor", "", u"", 1}}});
  ASSERT_TRUE(job.printed);
  ASSERT_FALSE(job.postscript.empty());
  EXPECT_EQ(job.header.find("JCID"), std::string::npos) << visible(job.header);
  EXPECT_EQ(job.trailer, trailerOf(3));
}

INSTANTIATE_TEST_SUITE_P(Timings, MissingPartsTest, testing::Values(StreamStart::AtStartDoc, StreamStart::AtFirstPage));

}  // namespace
}  // namespace e2e
