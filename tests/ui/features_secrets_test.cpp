// Features: the stored-job PIN leaves no trace in the memory the model gives
// back. Every released block is looked at by the heap just before it goes.
#include <sim/heap.h>

#include <algorithm>

#include "features_fixture.h"

namespace {

using featuretest::FeaturesTest;

// What the heap saw released while the model went.
struct Released {
  std::u16string secret;
  std::vector<const BYTE*> watched;  // buffers that must be among the released blocks
  size_t blocks = 0;
  size_t holdingSecret = 0;
  size_t watchedSeen = 0;

  void see(const void* data, size_t size) {
    const BYTE* begin = static_cast<const BYTE*>(data);
    const BYTE* end = begin + size;
    ++blocks;
    const BYTE* pattern = reinterpret_cast<const BYTE*>(secret.data());
    const size_t cb = secret.size() * sizeof(char16_t);
    if (std::search(begin, end, pattern, pattern + cb) != end) ++holdingSecret;
    for (const BYTE* p : watched) watchedSeen += p >= begin && p < end;
  }
};

TEST_F(FeaturesTest, ThePinsBuffersAreWipedWhenTheModelGoes) {
  const std::u16string kPin = u"4711-pin-secret";
  install();
  build();
  f().initValues(nullptr, 0, TRUE);
  ASSERT_TRUE(f().storeText("$StoredJobPassword", kPin.c_str()));
  f().snapshot();
  ASSERT_EQ(std::u16string(f().getText("$StoredJobPassword")), kPin);
  ASSERT_EQ(std::u16string(f().getSavedText("$StoredJobPassword")), kPin);

  Released released{kPin, {reinterpret_cast<const BYTE*>(f().getText("$StoredJobPassword")),
                           reinterpret_cast<const BYTE*>(f().getSavedText("$StoredJobPassword"))}};
  sim::observeHeapFrees([&](const void* data, size_t size) { released.see(data, size); });
  features_.reset();
  sim::observeHeapFrees(nullptr);

  EXPECT_GT(released.blocks, 0u);
  EXPECT_EQ(released.watchedSeen, 2u) << "the item's buffer and its snapshot twin are released";
  EXPECT_EQ(released.holdingSecret, 0u);
}

// The observation itself finds a PIN left in a released block.
TEST_F(FeaturesTest, AReleasedBlockHoldingThePinIsSeen) {
  const std::u16string kPin = u"4711-pin-secret";
  Released released{kPin, {}};
  sim::observeHeapFrees([&](const void* data, size_t size) { released.see(data, size); });
  HANDLE heap = GetProcessHeap();
  void* block = HeapAlloc(heap, 0, 64);
  ASSERT_NE(block, nullptr);
  std::memcpy(block, kPin.data(), kPin.size() * sizeof(char16_t));
  EXPECT_TRUE(HeapFree(heap, 0, block));
  sim::observeHeapFrees(nullptr);
  EXPECT_EQ(released.blocks, 1u);
  EXPECT_EQ(released.holdingSecret, 1u);
}

}  // namespace
