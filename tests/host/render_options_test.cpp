// What the core driver's helper answers the rendering plug-in, and the
// PostScript structure of a job.
#include "host/coreui/multisz.h"
#include "render_fixture.h"

namespace render_test {
namespace {

struct OptionCase {
  const char* feature;
  const char* option;  // nullptr: the core does not know the feature
};
const OptionCase kOptions[] = {
    {"%OutputFormat", "Speed"}, {"%CtrlDAfter", "False"}, {"%PagePerSheet", "1"}, {"%MetafileSpooling", "True"},
    {"%Mirroring", "False"},    {"%Orientation", "Portrait"}, {"PageSize", "A4"}, {"NoSuchFeature", nullptr},
};

TEST_F(RenderTest, GetOptionsAnswersEachFeature) {
  auto dc = createDC({.renderPlugin = false});
  ASSERT_TRUE(dc);
  IPrintCorePS2& core = dc->driver().helper();
  for (const OptionCase& c : kOptions) {
    const std::string request = host::coreui::joinMultiSz({c.feature});
    char answer[256] = {};
    DWORD needed = 0;
    HRESULT hr = core.GetOptions(dc->pdev().devobj(), 0, request.data(), static_cast<DWORD>(request.size()), answer,
                                 sizeof answer, &needed);
    if (!c.option) {
      EXPECT_TRUE(FAILED(hr)) << c.feature;
      continue;
    }
    ASSERT_EQ(hr, S_OK) << c.feature;
    EXPECT_EQ(std::string(answer, needed), host::coreui::joinMultiSz({c.feature, c.option})) << c.feature;
  }
}

TEST_F(RenderTest, GetOptionsTooSmallGivesTheSize) {
  auto dc = createDC({.renderPlugin = false});
  ASSERT_TRUE(dc);
  const std::string request = host::coreui::joinMultiSz({"%CtrlDAfter"});
  char answer[4] = {};
  DWORD needed = 0;
  EXPECT_TRUE(FAILED(dc->driver().helper().GetOptions(dc->pdev().devobj(), 0, request.data(),
                                                      static_cast<DWORD>(request.size()), answer, sizeof answer,
                                                      &needed)));
  EXPECT_EQ(needed, host::coreui::joinMultiSz({"%CtrlDAfter", "False"}).size());
}

TEST_F(RenderTest, InvocationIsBinaryWithoutTerminator) {
  auto dc = createDC({.renderPlugin = false});
  ASSERT_TRUE(dc);
  DWORD type = 0;
  DWORD needed = 0;
  BYTE data[1024];
  ASSERT_EQ(dc->driver().helper().GetOptionAttribute(dc->pdev().devobj(), 0, "PageSize", "A4", "Invocation", &type,
                                                     data, sizeof data, &needed),
            S_OK);
  EXPECT_EQ(type, static_cast<DWORD>(kADT_BINARY));
  ASSERT_GT(needed, 0u);
  EXPECT_NE(data[needed - 1], 0);
}

// Without a plug-in the core's own PostScript still frames the document.
TEST_F(RenderTest, CoreAloneWritesDscStructure) {
  auto dc = createDC({.renderPlugin = false});
  ASSERT_TRUE(dc);
  const std::string job = print(*dc, 2);
  const char* kInOrder[] = {"%!PS-Adobe-3.0\r\n", "%%Pages: (atend)\r\n", "%%EndComments\r\n",
                            "%%BeginProlog\r\n",  "/featurebegin",        "%%EndProlog\r\n",
                            "%%BeginSetup\r\n",   "%%BeginFeature: *PageSize A4\r\n", "%%EndSetup\r\n",
                            "%%Page: 1 1\r\n",    "%%EndPageSetup\r\n",   "showpage\r\n%%PageTrailer\r\n",
                            "%%Page: 2 2\r\n",    "%%Trailer\r\n",        "%%Pages: 2\r\n",
                            "%%EOF\r\n"};
  size_t at = 0;
  for (const char* piece : kInOrder) {
    const size_t found = job.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece;
    at = found;
  }
  EXPECT_TRUE(job.starts_with("%!PS-Adobe-3.0\r\n"));
  EXPECT_TRUE(job.ends_with("%%EOF\r\n"));
}

}  // namespace
}  // namespace render_test
