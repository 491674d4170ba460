// The hooks' routing to the driver and the private escape.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "docflow_harness.h"

namespace {

using flowtest::Flow;

std::vector<BYTE> dword(DWORD value) {
  std::vector<BYTE> bytes(4);
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}

// The escape's input: tag, then a blob with one string item.
std::vector<BYTE> escapeInput(DWORD tag, DWORD signature, const std::string& text, DWORD cut = 0) {
  std::vector<BYTE> in = dword(tag);
  JobInfoBlobHeader header{signature, JOBINFOBLOB_VERSION, 1,
                           static_cast<DWORD>(sizeof(JobInfoBlobEntry) + text.size() + 1)};
  JobInfoBlobEntry entry{JOBINFO_DOCUMENT, JOBINFO_TYPE_STRING, static_cast<DWORD>(text.size() + 1)};
  const BYTE* h = reinterpret_cast<const BYTE*>(&header);
  const BYTE* e = reinterpret_cast<const BYTE*>(&entry);
  in.insert(in.end(), h, h + sizeof(header));
  in.insert(in.end(), e, e + sizeof(entry));
  in.insert(in.end(), text.begin(), text.end());
  in.push_back(0);
  in.resize(in.size() - cut);
  return in;
}

TEST(DdiHookTest, EnableDriverHandsOutTheFourHooksInOrder) {
  Flow flow(true);
  ASSERT_EQ(flow.hooks.size(), 4u);
  const ULONG order[] = {INDEX_DrvSendPage, INDEX_DrvEscape, INDEX_DrvStartDoc, INDEX_DrvEndDoc};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(flow.hooks[i].iFunc, order[i]);
  EXPECT_NE(flow.oem()->pfnDrvStartDoc, nullptr);
}

TEST(DdiHookTest, QueryEscSupport) {
  struct Case {
    std::vector<BYTE> in;
    ULONG result;
    bool driver;
  };
  const Case cases[] = {
      {{}, 0, false},
      {{0x56, 0x50, 0x56}, 0, false},
      {dword(ESCAPE_SET_DOCUMENT_INFO), 1, false},
      {dword(0x1234), 7, true},
  };
  for (const Case& c : cases) {
    Flow flow(true);
    EXPECT_EQ(flow.escape(QUERYESCSUPPORT, c.in), c.result);
    EXPECT_EQ(flow.driverCalls.size(), c.driver ? 1u : 0u);
  }
}

TEST(DdiHookTest, EscapeLoadsOnlyATaggedWholeBlob) {
  struct Case {
    const char* name;
    std::vector<BYTE> in;
    std::string document;
  };
  const Case cases[] = {
      {"tagged blob", escapeInput(JOBINFO_ESCAPE_TAG, JOBINFOBLOB_SIGNATURE, "Escaped"), "Escaped"},
      {"wrong tag", escapeInput(0x11111111, JOBINFOBLOB_SIGNATURE, "Escaped"), "Report"},
      {"other signature", escapeInput(JOBINFO_ESCAPE_TAG, 0x22222222, "Escaped"), "Report"},
      {"entry cut short", escapeInput(JOBINFO_ESCAPE_TAG, JOBINFOBLOB_SIGNATURE, "Escaped", 3), "Report"},
      {"tag only", dword(JOBINFO_ESCAPE_TAG), "Report"},
      {"short input", {0x53, 0x50}, "Report"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flow flow(true);
    ASSERT_TRUE(flow.startDoc());
    EXPECT_EQ(flow.escape(ESCAPE_SET_DOCUMENT_INFO, c.in), 1u);
    EXPECT_EQ(flow.oem()->pDocumentInfo->jobInfo()->getString(JOBINFO_DOCUMENT), c.document);
    EXPECT_EQ(flow.driverCalls, (std::vector<std::string>{"drv.StartDoc"}));
  }
}

TEST(DdiHookTest, EscapeBeforeTheDocumentIsDropped) {
  Flow flow(true);
  EXPECT_EQ(flow.escape(ESCAPE_SET_DOCUMENT_INFO, escapeInput(JOBINFO_ESCAPE_TAG, JOBINFOBLOB_SIGNATURE, "X")), 1u);
  EXPECT_EQ(flow.oem()->pDocumentInfo, nullptr);
}

TEST(DdiHookTest, OtherEscapesAndEndDocReachTheDriver) {
  Flow flow(true);
  EXPECT_EQ(flow.escape(0x4242, {}), 7u);
  EXPECT_TRUE(flow.endDoc());
  EXPECT_EQ(flow.driverCalls, (std::vector<std::string>{"drv.Escape(16962)", "drv.EndDoc"}));
}

TEST(DdiHookTest, StartDocFailsWithoutTheCoreHelperAndSkipsTheDriver) {
  Flow flow(true);
  flow.core.refs = 100;
  flow.system->DisableDriver();
  EXPECT_FALSE(flow.startDoc());
  EXPECT_TRUE(flow.driverCalls.empty());
}

TEST(DdiHookTest, GetPdevAdjustmentAfterEnablePdevUpdatesThatPdev) {
  Flow flow(true);
  PDEV_ADJUST_PAPER_MARGIN margin{{1, 2, 3, 4}};
  BOOL done = 9;
  EXPECT_EQ(flow.system->GetPDEVAdjustment(&flow.dev, PDEV_ADJUST_PAPER_MARGIN_TYPE, &margin, sizeof(margin), &done),
            S_OK);
  EXPECT_EQ(done, 9);
  EXPECT_EQ(flow.oem()->lImageLeft, 1);
  EXPECT_EQ(flow.oem()->lImageBottom, 4);
}

}  // namespace
