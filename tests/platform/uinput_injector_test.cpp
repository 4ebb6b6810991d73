// The virtual input device against a fake /dev/uinput: this process runs under
// umockdev's preload, so the injector's open() and ioctls reach the fake.

#include "platform/uinput_injector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <umockdev.h>

#include <memory>

#include "tests/support/fake_uinput.h"

using platform::Readiness;
using platform::UinputInjector;
using testing::ElementsAre;
using testing::IsEmpty;
using Event = FakeUinput::Event;
using State = FakeUinput::State;
using namespace std::chrono_literals;

namespace {

// Each test gets a fresh umockdev testbed, made when the fixture is constructed and released in
// TearDown.
class Testbed : public testing::Test {
 protected:
  void SetUp() override {
    // Without umockdev's preload the injector's open() and ioctls would reach the real
    // /dev/uinput.
    ASSERT_TRUE(umockdev_in_mock_environment()) << "run under umockdev-wrapper";
  }
  void TearDown() override { g_object_unref(testbed); }

  UMockdevTestbed* testbed = umockdev_testbed_new();
};

class Uinput : public Testbed {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Testbed::SetUp());
    fake = std::make_unique<FakeUinput>(testbed);
  }
  // The injector goes first so that its device is destroyed while the fake still exists to see it,
  // and the testbed goes last.
  void TearDown() override {
    injector.reset();
    fake.reset();
    Testbed::TearDown();
  }

  // Made, with nothing written yet.
  void begin() {
    ASSERT_EQ(injector->begin(), Readiness::Ready);
    ASSERT_TRUE(fake->state().deviceExists);
  }

  std::unique_ptr<FakeUinput> fake;
  // Made with the fixture, before the fake exists; the first test shows that making it creates no
  // device.
  std::unique_ptr<UinputInjector> injector = std::make_unique<UinputInjector>();
};

// The report that follows each press and each release.
constexpr Event syn{EV_SYN, SYN_REPORT, 0};

TEST_F(Uinput, NothingIsMadeBeforeEventModeBegins) {
  // Code 9 is Tab, as the cases below map 9, 13 and 32 to KEY_TAB, KEY_ENTER and KEY_SPACE.
  injector->keyDown(9);
  injector->keyUp(9);
  injector->end();
  const State state = fake->state();
  EXPECT_EQ(state.creates, 0);
  EXPECT_THAT(state.written, IsEmpty());
}

TEST_F(Uinput, TheDeviceIsAKeyboardAndPointerWithExactlyWhatEventModeSends) {
  ASSERT_NO_FATAL_FAILURE(begin());
  const State state = fake->state();
  EXPECT_EQ(state.name, "PochiponSW virtual input");
  EXPECT_EQ(state.busType, BUS_VIRTUAL);
  EXPECT_THAT(state.keys, ElementsAre(KEY_TAB, KEY_ENTER, KEY_SPACE, BTN_LEFT));
  EXPECT_THAT(state.relativeAxes, ElementsAre(REL_X, REL_Y));
  // Only the types carrying those codes, and the reports every device has.
  for (int type : state.eventTypes)
    EXPECT_TRUE(type == EV_SYN || type == EV_KEY || type == EV_REL) << "event type " << type;
  // Both types must be present, not just allowed.
  EXPECT_TRUE(state.eventTypes.count(EV_KEY) && state.eventTypes.count(EV_REL));
  EXPECT_THAT(state.otherBits, IsEmpty());
  EXPECT_THAT(state.unknownRequests, IsEmpty());
  EXPECT_EQ(state.creates, 1);
}

TEST_F(Uinput, EachKeyAndTheClickArePressReportReleaseReport) {
  struct Case {
    const char* what;
    std::function<void(UinputInjector&)> send;
    int code;
  };
  const Case cases[] = {
      {"Tab",
       [](UinputInjector& i) {
         i.keyDown(9);
         i.keyUp(9);
       },
       KEY_TAB},
      {"Enter",
       [](UinputInjector& i) {
         i.keyDown(13);
         i.keyUp(13);
       },
       KEY_ENTER},
      {"Space",
       [](UinputInjector& i) {
         i.keyDown(32);
         i.keyUp(32);
       },
       KEY_SPACE},
      {"left click",
       [](UinputInjector& i) {
         i.leftButtonDown();
         i.leftButtonUp();
       },
       BTN_LEFT},
  };
  ASSERT_NO_FATAL_FAILURE(begin());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake->clearWritten();
    c.send(*injector);
    // waitFor blocks until the predicate holds; four events are a press, a report, a release and a
    // report.
    const State state = fake->waitFor([](const State& s) { return s.written.size() >= 4; });
    EXPECT_THAT(state.written,
                ElementsAre(Event{EV_KEY, c.code, 1}, syn, Event{EV_KEY, c.code, 0}, syn));
  }
  // No motion ever: the click lands where the pointer is.
  for (const Event& event : fake->state().written) EXPECT_NE(event.type, EV_REL);
}

TEST_F(Uinput, KeysEventModeNeverSendsWriteNothing) {
  ASSERT_NO_FATAL_FAILURE(begin());
  // None of these are 9, 13 or 32. Enter goes last as a marker: once its four events are in,
  // anything the earlier keys wrote would be too, and the list must hold just those four.
  for (std::uint8_t key : {0, 1, 8, 10, 65, 255}) {
    injector->keyDown(key);
    injector->keyUp(key);
  }
  injector->keyDown(13);
  injector->keyUp(13);
  const State state = fake->waitFor([](const State& s) { return s.written.size() >= 4; });
  EXPECT_THAT(state.written,
              ElementsAre(Event{EV_KEY, KEY_ENTER, 1}, syn, Event{EV_KEY, KEY_ENTER, 0}, syn));
}

// The compositor only hears of the device once udev has handled it: a press sent at
// once would be lost, so the first one waits.
TEST_F(Uinput, TheFirstEventWaitsUntilACompositorCanHaveOpenedTheDevice) {
  ASSERT_NO_FATAL_FAILURE(begin());
  injector->keyDown(9);
  const State state = fake->waitFor([](const State& s) { return !s.writtenAt.empty(); });
  ASSERT_FALSE(state.writtenAt.empty());
  // The first write must come at least kSettleTime after the device was created.
  EXPECT_GE(state.writtenAt.front() - state.createdAt, UinputInjector::kSettleTime);
}

TEST_F(Uinput, EndDestroysTheDeviceAndTheNextBeginMakesANewOne) {
  ASSERT_NO_FATAL_FAILURE(begin());
  // A begin while the device exists answers Ready without creating another.
  EXPECT_EQ(injector->begin(), Readiness::Ready) << "a second Execute";
  EXPECT_EQ(fake->state().creates, 1) << "a second device while the first exists";

  injector->end();
  State state = fake->waitFor([](const State& s) { return !s.deviceExists; });
  EXPECT_EQ(state.destroys, 1);
  EXPECT_FALSE(state.deviceExists);
  // A second end, and keys sent after end, must neither destroy again nor write.
  injector->end();
  injector->keyDown(9);
  injector->keyUp(9);
  EXPECT_EQ(fake->state().destroys, 1);
  EXPECT_THAT(fake->state().written, IsEmpty()) << "sent with no device";

  ASSERT_NO_FATAL_FAILURE(begin());
  EXPECT_EQ(fake->state().creates, 2);
  // Destroying the injector must destroy its device too.
  injector.reset();
  state = fake->waitFor([](const State& s) { return !s.deviceExists; });
  EXPECT_EQ(state.destroys, 2) << "the device outlived the injector";
}

TEST_F(Uinput, ADeviceTheKernelRefusesToMakeIsNoAccess) {
  // With creation refused, begin reports no access and a key sent meanwhile is dropped. Once
  // creation is allowed, the next begin makes exactly one device.
  fake->refuseCreation(true);
  EXPECT_EQ(injector->begin(), Readiness::NoVirtualDeviceAccess);
  EXPECT_FALSE(injector->deviceMade());
  injector->keyDown(9);
  fake->refuseCreation(false);
  ASSERT_NO_FATAL_FAILURE(begin());
  EXPECT_EQ(fake->state().creates, 1);
}

// Uses the bare testbed with no fake; the calls after a failed begin pass as long as none of them
// fails or crashes.
TEST_F(Testbed, ADeviceThatCannotBeOpenedIsNoAccessAndHarmless) {
  addUnopenableUinput(testbed);
  UinputInjector injector;
  EXPECT_EQ(injector.begin(), Readiness::NoVirtualDeviceAccess);
  EXPECT_FALSE(injector.deviceMade());
  injector.keyDown(9);
  injector.keyUp(9);
  injector.leftButtonDown();
  injector.leftButtonUp();
  injector.end();
}

}  // namespace
