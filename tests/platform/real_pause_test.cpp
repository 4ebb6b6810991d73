#include "platform/real_pause.h"

#include <gtest/gtest.h>

#include <chrono>

using Clock = std::chrono::steady_clock;

TEST(RealPause, BlocksTheCallingThreadForAtLeastTheGivenTime) {
  platform::RealPause pause;
  const auto start = Clock::now();
  pause.sleep(60);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(60));
}

// A negative time taken as unsigned would be a sleep of weeks; a second is far beyond
// anything but that.
TEST(RealPause, ZeroAndNegativeDoNotHang) {
  platform::RealPause pause;
  const auto start = Clock::now();
  pause.sleep(0);
  pause.sleep(-5);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
}
