// The controller's changes read beside another reader of the same event node, on the fake
// switch box under umockdev (this process runs under its preload): every change, with the
// time the box stamped it, and none from a node that is not an event device.

#include "platform/evdev_button_events.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTemporaryFile>
#include <vector>

#include "tests/e2e/switch_box.h"
#include "tests/support/wait_until.h"

namespace {

using platform::ButtonChange;
using test_support::waitUntil;
using testing::ElementsAre;

constexpr const char* kNode = "/dev/input/event42";

MATCHER_P3(Change, button, down, atUs, "") {
  return arg.button == button && arg.down == down && arg.atUs == atUs;
}

class ButtonEventsOnTheBox : public testing::Test {
 protected:
  // The testbed sets UMOCKDEV_DIR for this process while it lives.
  void SetUp() override {
    events.addListener([this](const ButtonChange& change) { changes.push_back(change); });
  }

  bool follows(const char* node) {
    events.follow(node);
    return waitUntil([&] { return events.deviceTimed() && box.clientsWithClock() == 1; });
  }
  bool gets(std::size_t count) {
    return waitUntil([&] { return changes.size() >= count; });
  }

  SwitchBox box;
  platform::EvdevButtonEvents events;
  std::vector<ButtonChange> changes;
};

TEST_F(ButtonEventsOnTheBox, GetsEveryChangeBesideAnotherReaderWithTheBoxsOwnTimes) {
  // The engine's reader, as SDL opens the node: it must lose nothing to the second one.
  const int engine = open(kNode, O_RDONLY | O_NONBLOCK);
  ASSERT_GE(engine, 0);
  ASSERT_TRUE(follows(kNode));

  const std::int64_t down1 = box.press({1});
  const std::int64_t down5and12 = box.press({5, 12});
  const std::int64_t up1 = box.release({1});
  const std::int64_t up5and12 = box.release({5, 12});
  ASSERT_TRUE(gets(6));
  EXPECT_THAT(changes, ElementsAre(Change(0, true, down1), Change(4, true, down5and12),
                                   Change(11, true, down5and12), Change(0, false, up1),
                                   Change(4, false, up5and12), Change(11, false, up5and12)));

  std::vector<input_event> seen(16);
  const ssize_t got = read(engine, seen.data(), seen.size() * sizeof(input_event));
  close(engine);
  ASSERT_EQ(got, static_cast<ssize_t>(10 * sizeof(input_event)))
      << "the engine's reader lost events";
  EXPECT_EQ(seen[0].code, BTN_TRIGGER);
  EXPECT_EQ(seen[0].value, 1);
}

TEST_F(ButtonEventsOnTheBox, StartsFromTheButtonsHeldWhenTheNodeOpens) {
  box.press({2});
  ASSERT_TRUE(follows(kNode));
  const std::int64_t up = box.release({2});
  const std::int64_t down = box.press({3});
  ASSERT_TRUE(gets(2));
  EXPECT_THAT(changes, ElementsAre(Change(1, false, up), Change(2, true, down)));
}

TEST_F(ButtonEventsOnTheBox, DeliversOnlyWhenAskedOrWhenTheLoopRuns) {
  ASSERT_TRUE(follows(kNode));
  box.press({4});
  // The reader thread queues the change without waking this thread's loop synchronously.
  ASSERT_TRUE(waitUntil([&] {
    events.deliverPending();
    return !changes.empty();
  }));
  EXPECT_EQ(changes.at(0).button, 3);
}

TEST_F(ButtonEventsOnTheBox, StopsWhenTheControllerHasNoDeviceAndForANodeWithoutEvents) {
  ASSERT_TRUE(follows(kNode));
  events.follow("");
  EXPECT_FALSE(events.deviceTimed());
  ASSERT_TRUE(waitUntil([&] { return box.clients() == 0; })) << "the node was not closed";
  box.press({1});

  QTemporaryFile notADevice;
  ASSERT_TRUE(notADevice.open());
  events.follow(notADevice.fileName().toStdString());
  test_support::processEventsFor(std::chrono::milliseconds(200));
  EXPECT_FALSE(events.deviceTimed());
  events.follow("/dev/input/no-such-node");
  test_support::processEventsFor(std::chrono::milliseconds(200));
  EXPECT_FALSE(events.deviceTimed());
  EXPECT_THAT(changes, ElementsAre());
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  QCoreApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
