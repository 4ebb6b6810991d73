// The numbering of a Linux device's buttons as SDL gives them, and the changes read from
// its events, frame by frame, across events the kernel dropped.

#include "platform/evdev_frames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <vector>

namespace {

using platform::ButtonChange;
using platform::EvdevButtonMap;
using platform::EvdevFrames;
using platform::KeyBits;
using testing::ElementsAre;

KeyBits keys(std::initializer_list<unsigned> codes) {
  KeyBits bits{};
  for (unsigned code : codes) platform::setKey(bits, code, true);
  return bits;
}

struct Numbering {
  const char* device;
  std::vector<unsigned> codes;
  // The button of each code in turn; -1: not a button of the device.
  std::vector<int> buttons;
};

class ButtonNumbers : public testing::TestWithParam<Numbering> {};

TEST_P(ButtonNumbers, AreSdlsForTheDevicesKeys) {
  KeyBits device{};
  for (unsigned code : GetParam().codes) platform::setKey(device, code, true);
  const EvdevButtonMap map(device);
  for (std::size_t i = 0; i < GetParam().codes.size(); ++i)
    EXPECT_EQ(map.buttonOf(GetParam().codes[i]), GetParam().buttons[i])
        << "code 0x" << std::hex << GetParam().codes[i];
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ButtonNumbers,
    testing::Values(
        // The fake switch box: switch n is BTN_TRIGGER + n - 1.
        Numbering{"box",
                  {BTN_TRIGGER, BTN_THUMB, BTN_THUMB2, BTN_TOP, BTN_TOP2, BTN_PINKIE, BTN_BASE,
                   BTN_BASE2, BTN_BASE3, BTN_BASE4, BTN_BASE5, BTN_BASE6},
                  {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        // A gap in the codes does not leave a gap in the numbers.
        Numbering{"gap", {BTN_TRIGGER, BTN_TOP, BTN_BASE2}, {0, 1, 2}},
        // Gamepad codes lie above BTN_JOYSTICK; keys below it come after all of them, in
        // their own code order.
        Numbering{
            "gamepad", {BTN_SOUTH, BTN_EAST, BTN_START, BTN_MISC, KEY_VOLUMEUP}, {0, 1, 2, 4, 3}},
        // KEY_MAX itself is never a button, nor a code outside the table.
        Numbering{"ends", {BTN_TRIGGER, KEY_MAX}, {0, -1}}),
    [](const auto& info) { return std::string(info.param.device); });

TEST(ButtonNumbers, AreNoneForCodesTheDeviceLacks) {
  const EvdevButtonMap map(keys({BTN_TRIGGER}));
  EXPECT_EQ(map.buttonOf(BTN_THUMB), -1);
  EXPECT_EQ(map.buttonOf(KEY_CNT + 5), -1);
}

input_event event(unsigned type, unsigned code, int value, long seconds, long microseconds) {
  input_event e{};
  e.input_event_sec = seconds;
  e.input_event_usec = microseconds;
  e.type = static_cast<__u16>(type);
  e.code = static_cast<__u16>(code);
  e.value = value;
  return e;
}

class Frames : public testing::Test {
 protected:
  std::vector<ButtonChange> take(std::initializer_list<input_event> events) {
    std::vector<ButtonChange> changes;
    for (const input_event& e : events) frames.take(e, changes, [this] { return heldNow; });
    return changes;
  }

  const KeyBits box = keys({BTN_TRIGGER, BTN_THUMB, BTN_THUMB2, BTN_TOP});
  EvdevFrames frames{EvdevButtonMap(box), KeyBits{}};
  std::optional<KeyBits> heldNow = KeyBits{};
};

MATCHER_P3(Change, button, down, atUs, "") {
  return arg.button == button && arg.down == down && arg.atUs == atUs;
}

TEST_F(Frames, CountAtTheirReportWithTheKernelsTimeInMicroseconds) {
  EXPECT_THAT(take({event(EV_KEY, BTN_THUMB, 1, 12, 345678)}), ElementsAre());
  EXPECT_THAT(
      take({event(EV_KEY, BTN_TOP, 1, 12, 345678), event(EV_SYN, SYN_REPORT, 0, 12, 345678)}),
      ElementsAre(Change(1, true, 12'345'678), Change(3, true, 12'345'678)));
  EXPECT_THAT(take({event(EV_KEY, BTN_THUMB, 0, 13, 5), event(EV_SYN, SYN_REPORT, 0, 13, 5)}),
              ElementsAre(Change(1, false, 13'000'005)));
}

TEST_F(Frames, LeaveOutRepeatsOtherEventsAndKeysThatAreNoButtons) {
  EXPECT_THAT(take({event(EV_ABS, ABS_X, 200, 1, 0), event(EV_KEY, KEY_A, 1, 1, 0),
                    event(EV_KEY, BTN_TRIGGER, 1, 1, 0), event(EV_KEY, BTN_TRIGGER, 2, 1, 0),
                    event(EV_MSC, MSC_SCAN, 9, 1, 0), event(EV_SYN, SYN_REPORT, 0, 1, 0)}),
              ElementsAre(Change(0, true, 1'000'000)));
}

TEST_F(Frames, AfterEventsWereDroppedTakeWhatTheDeviceHoldsAtTheNextReport) {
  take({event(EV_KEY, BTN_TRIGGER, 1, 1, 0), event(EV_SYN, SYN_REPORT, 0, 1, 0)});
  // Switch 1 let go and switch 3 pressed while the buffer overflowed; switch 2's press is
  // in the frame that was cut short.
  heldNow = keys({BTN_THUMB2});
  EXPECT_THAT(take({event(EV_KEY, BTN_THUMB, 1, 2, 0), event(EV_SYN, SYN_DROPPED, 0, 2, 0),
                    event(EV_KEY, BTN_THUMB2, 1, 3, 0), event(EV_SYN, SYN_REPORT, 0, 3, 500)}),
              ElementsAre(Change(0, false, 3'000'500), Change(2, true, 3'000'500)));
  EXPECT_THAT(take({event(EV_KEY, BTN_THUMB2, 0, 4, 0), event(EV_SYN, SYN_REPORT, 0, 4, 0)}),
              ElementsAre(Change(2, false, 4'000'000)));
}

TEST_F(Frames, AfterEventsWereDroppedOnADeviceThatCannotSayKeepTheLastState) {
  take({event(EV_KEY, BTN_TRIGGER, 1, 1, 0), event(EV_SYN, SYN_REPORT, 0, 1, 0)});
  heldNow.reset();
  EXPECT_THAT(take({event(EV_SYN, SYN_DROPPED, 0, 2, 0), event(EV_SYN, SYN_REPORT, 0, 2, 0)}),
              ElementsAre());
  EXPECT_THAT(take({event(EV_KEY, BTN_TRIGGER, 0, 3, 0), event(EV_SYN, SYN_REPORT, 0, 3, 0)}),
              ElementsAre(Change(0, false, 3'000'000)));
}

TEST(FramesFromOpen, CountChangesAgainstTheKeysHeldWhenOpened) {
  const KeyBits box = keys({BTN_TRIGGER, BTN_THUMB});
  EvdevFrames frames(EvdevButtonMap(box), keys({BTN_THUMB}));
  std::vector<ButtonChange> changes;
  const auto none = [] { return std::optional<KeyBits>(); };
  for (const input_event& e :
       {event(EV_KEY, BTN_THUMB, 1, 1, 0), event(EV_SYN, SYN_REPORT, 0, 1, 0),
        event(EV_KEY, BTN_THUMB, 0, 2, 0), event(EV_SYN, SYN_REPORT, 0, 2, 0)})
    frames.take(e, changes, none);
  EXPECT_THAT(changes, ElementsAre(Change(1, false, 2'000'000)));
}

}  // namespace
