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

TEST(RealPause, ZeroAndNegativeDoNotHang) {
  platform::RealPause pause;
  pause.sleep(0);
  pause.sleep(-5);
}
