/*
 * Drives SdlController::read against virtual joysticks plugged in and pulled out through SDL: a
 * read fills only dwButtons of a JoyInfoEx with the first 32 buttons of the controller in use, and
 * a failed read leaves every byte of the record as it was. The controller keeps the device it
 * opened until that device goes, then takes the earliest attached of those left, and names its
 * choice, or none, on standard error at the first read and again after devices come or go.
 */
#include "platform/sdl_controller.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "tests/support/virtual_joystick.h"

using platform::JoyInfoEx;
using platform::SdlController;

namespace {

// A record whose every byte is known, so that a read that writes anything but
// dwButtons, or writes on failure, shows.
JoyInfoEx patternedRecord() {
  JoyInfoEx info;
  std::memset(&info, 0xA5, sizeof info);
  return info;
}

bool sameBytes(const JoyInfoEx& a, const JoyInfoEx& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

class SdlControllerTest : public testing::Test {
 protected:
  // The test's own reference to the subsystem, for plugging virtual joysticks in.
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError(); }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_JOYSTICK); }

  // Reads once and gives dwButtons, failing the test if the read fails.
  std::uint32_t buttons() {
    JoyInfoEx info = patternedRecord();
    // EXPECT rather than ASSERT, so a failed read still returns and the patterned word shows in
    // the failure.
    EXPECT_TRUE(controller.read(info));
    return info.dwButtons;
  }
  bool readFails() {
    JoyInfoEx info = patternedRecord();
    const bool failed = !controller.read(info);
    // Compared against a fresh pattern, so any byte a failed read wrote shows up as a difference.
    EXPECT_TRUE(sameBytes(info, patternedRecord())) << "a failed read changed the record";
    return failed;
  }

  SdlController controller;
};

}  // namespace

TEST_F(SdlControllerTest, NoJoystickIsAFailedReadThatLeavesTheRecordAlone) {
  EXPECT_TRUE(readFails());
  EXPECT_TRUE(readFails());
}

TEST_F(SdlControllerTest, ButtonNIsBitNMinusOneForTheFirst32Buttons) {
  VirtualJoystick box("Switch Box", 40);
  struct Case {
    std::vector<int> held;
    std::uint32_t word;
  };
  // Button n sets bit n-1, and buttons above 32 set nothing: {3, 9, 33} gives 0x4 | 0x100 = 0x104.
  // The last empty case checks that every release is seen.
  const std::vector<Case> cases = {
      {{}, 0x0},    {{1}, 0x1},     {{2}, 0x2},
      {{3}, 0x4},   {{8}, 0x80},    {{1, 2, 3, 4, 5, 6, 7, 8}, 0xFF},
      {{9}, 0x100}, {{16}, 0x8000}, {{32}, 0x80000000},
      {{33}, 0x0},  {{40}, 0x0},    {{3, 9, 33}, 0x104},
      {{}, 0x0},
  };
  for (const Case& c : cases) {
    box.hold(c.held);
    EXPECT_EQ(buttons(), c.word) << "held " << testing::PrintToString(c.held);
  }
}

TEST_F(SdlControllerTest, ASuccessfulReadWritesOnlyTheButtonWord) {
  VirtualJoystick box("Switch Box", 8);
  box.hold({2, 5});
  JoyInfoEx info = patternedRecord();
  ASSERT_TRUE(controller.read(info));
  JoyInfoEx expected = patternedRecord();
  // Buttons 2 and 5 are bits 1 and 4: 0x2 | 0x10 = 0x12, with the rest of the record still the
  // pattern.
  expected.dwButtons = 0x12;
  EXPECT_TRUE(sameBytes(info, expected));
}

TEST_F(SdlControllerTest, PlugInPullOutAndPlugBackWhileRunning) {
  EXPECT_TRUE(readFails());

  auto box = std::make_unique<VirtualJoystick>("Switch Box", 8);
  box->hold({4});
  EXPECT_EQ(buttons(), 0x8u);

  box->unplug();
  EXPECT_TRUE(readFails());
  // A second failing read shows the pulled device is not picked up again from an earlier state.
  EXPECT_TRUE(readFails());

  box = std::make_unique<VirtualJoystick>("Switch Box", 8);
  box->hold({6});
  EXPECT_EQ(buttons(), 0x20u);
}

TEST_F(SdlControllerTest, ReplugBetweenTwoReadsIsNoticed) {
  auto box = std::make_unique<VirtualJoystick>("First Box", 8);
  box->hold({1});
  EXPECT_EQ(buttons(), 0x1u);

  // The first box is gone before the second arrives, so the count of devices is the same at both
  // reads and only the change of device tells them apart.
  box.reset();
  box = std::make_unique<VirtualJoystick>("Second Box", 8);
  box->hold({7});
  EXPECT_EQ(buttons(), 0x40u);
}

TEST_F(SdlControllerTest, KeepsTheFirstAndMovesOnWhenItIsPulledOut) {
  VirtualJoystick first("First Box", 8);
  first.hold({1});
  EXPECT_EQ(buttons(), 0x1u);

  VirtualJoystick second("Second Box", 8);
  second.hold({2});
  EXPECT_EQ(buttons(), 0x1u) << "a second controller does not take over";

  first.unplug();
  EXPECT_EQ(buttons(), 0x2u);
}

// Two devices before and two after: only SDL's instance ids tell that the open one went.
TEST_F(SdlControllerTest, ASwapBetweenTwoReadsThatKeepsTheCountIsSeen) {
  auto first = std::make_unique<VirtualJoystick>("First Box", 8);
  VirtualJoystick second("Second Box", 8);
  first->hold({1});
  second.hold({2});
  EXPECT_EQ(buttons(), 0x1u);

  // Only the line printed after the swap is captured; the second read after it must add nothing.
  testing::internal::CaptureStderr();
  first.reset();
  VirtualJoystick third("Third Box", 8);
  third.hold({3});
  EXPECT_EQ(buttons(), 0x2u) << "the first box attached of those left takes over";
  EXPECT_EQ(buttons(), 0x2u);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "controller: Second Box\n");
}

TEST_F(SdlControllerTest, ASwapOfAnotherDeviceKeepsTheOpenOne) {
  VirtualJoystick first("First Box", 8);
  auto second = std::make_unique<VirtualJoystick>("Second Box", 8);
  first.hold({1});
  EXPECT_EQ(buttons(), 0x1u);

  // The third box is made before the assignment drops the second, so the device set changes while
  // the open first box stays.
  second = std::make_unique<VirtualJoystick>("Third Box", 8);
  second->hold({3});
  EXPECT_EQ(buttons(), 0x1u);
}

TEST_F(SdlControllerTest, SaysOnStandardErrorWhichControllerIsInUse) {
  testing::internal::CaptureStderr();
  JoyInfoEx info = patternedRecord();
  // The results are ignored; only the lines printed matter, two reads per state to show a state is
  // named once.
  controller.read(info);
  controller.read(info);
  {
    VirtualJoystick box("Switch Box", 8);
    controller.read(info);
    controller.read(info);
    VirtualJoystick other("Other Box", 8);
    controller.read(info);
  }
  controller.read(info);
  controller.read(info);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "controller: none\n"
            "controller: Switch Box\n"
            "controller: Switch Box\n"
            "controller: none\n");
}
