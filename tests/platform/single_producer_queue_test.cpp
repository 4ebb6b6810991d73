// The ring between the reader thread and the GUI thread: order kept, a full ring turning
// items away without waiting, every item across two threads.

#include "platform/single_producer_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Ring = platform::SingleProducerQueue<int, 4>;

TEST(SingleProducerQueue, GivesItemsInOrderAcrossTheRingsEndAndRefusesWhenFull) {
  Ring ring;
  int item = 0;
  EXPECT_FALSE(ring.pop(item));
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(ring.push(round * 10 + i));
    EXPECT_FALSE(ring.push(99)) << "full";
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(ring.pop(item));
      EXPECT_EQ(item, round * 10 + i);
    }
    EXPECT_FALSE(ring.pop(item));
  }
}

TEST(SingleProducerQueue, HandsEveryItemFromOneThreadToAnotherInOrder) {
  platform::SingleProducerQueue<int, 64> ring;
  constexpr int kItems = 200'000;
  std::thread producer([&ring] {
    for (int i = 0; i < kItems;)
      if (ring.push(i)) ++i;
  });
  std::vector<int> got;
  got.reserve(kItems);
  for (int item = 0; static_cast<int>(got.size()) < kItems;)
    if (ring.pop(item)) got.push_back(item);
  producer.join();
  for (int i = 0; i < kItems; ++i) ASSERT_EQ(got[i], i);
}

}  // namespace
