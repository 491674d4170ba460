// "msctls_trackbar32": range, page size and a clamped position by message
// (no notification), a drag and keys through the drivers, TB_ENDTRACK last.
#include "commctrl_fixture.h"

namespace {

using namespace cctest;

class TrackBarTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    bar = control(TRACKBAR_CLASSW, TBS_HORZ, 12226);
    ASSERT_NE(bar, nullptr);
    SendMessageW(bar, TBM_SETRANGEMIN, FALSE, -3);
    SendMessageW(bar, TBM_SETRANGEMAX, TRUE, 3);
  }
  LRESULT pos() const { return SendMessageW(bar, TBM_GETPOS, 0, 0); }

  HWND bar = nullptr;
};

TEST_F(TrackBarTest, MessagesKeepTheRangeAndClampThePositionSilently) {
  EXPECT_EQ(SendMessageW(bar, TBM_GETRANGEMIN, 0, 0), -3);
  EXPECT_EQ(SendMessageW(bar, TBM_GETRANGEMAX, 0, 0), 3);
  struct Case {
    int set;
    int expected;
  };
  for (const Case& c : {Case{2, 2}, Case{9, 3}, Case{-9, -3}, Case{0, 0}}) {
    SendMessageW(bar, TBM_SETPOS, TRUE, c.set);
    EXPECT_EQ(pos(), c.expected) << c.set;
  }
  EXPECT_EQ(SendMessageW(bar, TBM_SETPAGESIZE, 0, 2), 20);  // the old size
  EXPECT_EQ(SendMessageW(bar, TBM_GETPAGESIZE, 0, 0), 2);
  SendMessageW(bar, TBM_SETPOS, TRUE, 3);
  SendMessageW(bar, TBM_SETRANGEMAX, TRUE, 1);
  EXPECT_EQ(pos(), 1);
  EXPECT_TRUE(received().empty());
}

TEST_F(TrackBarTest, ADragScrollsTheParentWithTheNewPositionAndEndsTheTrack) {
  ASSERT_TRUE(sim::dragTrack(bar, 2));
  EXPECT_EQ(pos(), 2);
  EXPECT_EQ(codes(WM_HSCROLL), (std::vector<UINT>{TB_THUMBTRACK, TB_THUMBPOSITION, TB_ENDTRACK}));
  EXPECT_EQ(received()[0].value, 2);
  EXPECT_EQ(received()[1].value, 2);
  EXPECT_EQ(received()[2].from, bar);
}

TEST_F(TrackBarTest, ADragPastTheEndStopsThere) {
  ASSERT_TRUE(sim::dragTrack(bar, 40));
  EXPECT_EQ(pos(), 3);
  EXPECT_EQ(received()[0].value, 3);
}

TEST_F(TrackBarTest, KeysMoveByLineOrPageThenEndTheTrack) {
  SendMessageW(bar, TBM_SETPAGESIZE, 0, 2);
  struct Case {
    UINT vk;
    int expected;
    UINT code;
  };
  const Case kCases[] = {{VK_RIGHT, 1, TB_LINEDOWN}, {VK_NEXT, 3, TB_PAGEDOWN}, {VK_DOWN, 3, TB_LINEDOWN},
                         {VK_LEFT, 2, TB_LINEUP},    {VK_PRIOR, 0, TB_PAGEUP},  {VK_HOME, -3, TB_TOP},
                         {VK_END, 3, TB_BOTTOM}};
  for (const Case& c : kCases) {
    received().clear();
    ASSERT_TRUE(sim::keyStep(bar, c.vk));
    EXPECT_EQ(pos(), c.expected) << c.vk;
    EXPECT_EQ(codes(WM_HSCROLL), (std::vector<UINT>{c.code, TB_ENDTRACK})) << c.vk;
  }
}

TEST_F(TrackBarTest, AVerticalTrackBarScrollsVertically) {
  HWND vertical = control(TRACKBAR_CLASSW, TBS_VERT, 30);
  ASSERT_TRUE(sim::dragTrack(vertical, 10));
  EXPECT_EQ(codes(WM_VSCROLL).size(), 3u);
  EXPECT_TRUE(codes(WM_HSCROLL).empty());
  EXPECT_FALSE(sim::dragTrack(parent, 1));
}

}  // namespace
