/*
 * Drives XTestInjector on a live X display. A recorder process reports each event its client
 * receives with the event's name, detail and pointer position, and TestPointer places and reads
 * the pointer through a separate connection. Key codes 9, 13 and 32 must arrive as Tab, Return and
 * space, and other codes send nothing. A click lands where the pointer already is, and cursorPos
 * follows the pointer. With no display, or on an Xvfb started with XTEST turned off, the injector
 * reports itself unavailable, and every call does nothing and reads the cursor as 0,0.
 */
#include "platform/xtest_injector.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "test_pointer.h"
#include "tests/support/scoped_env.h"
#include "tests/support/x_recorder_process.h"

using platform::Point;
using platform::XTestInjector;
using Event = XRecorderProcess::Event;

namespace {

void expectHarmless(XTestInjector& injector) {
  EXPECT_FALSE(injector.available());
  EXPECT_EQ(injector.begin(), platform::Readiness::NoSyntheticInput);
  injector.keyDown(9);
  injector.keyUp(9);
  injector.leftButtonDown();
  injector.leftButtonUp();
  EXPECT_EQ(injector.cursorPos().x, 0);
  EXPECT_EQ(injector.cursorPos().y, 0);
}

}  // namespace

TEST(XTestInjector, KeyPressAndReleaseOfTabEnterAndSpaceReachTheFocusedClient) {
  XRecorderProcess recorder;
  TestPointer pointer;
  // The pointer is placed first, so every recorded event carries 400,300.
  pointer.moveTo(400, 300);
  XTestInjector injector;
  ASSERT_TRUE(injector.available());
  ASSERT_EQ(injector.begin(), platform::Readiness::Ready);

  for (std::uint8_t key : {9, 13, 32}) {
    injector.keyDown(key);
    injector.keyUp(key);
  }
  const std::vector<Event> expected = {
      {"KeyPress", "Tab", 400, 300},    {"KeyRelease", "Tab", 400, 300},
      {"KeyPress", "Return", 400, 300}, {"KeyRelease", "Return", 400, 300},
      {"KeyPress", "space", 400, 300},  {"KeyRelease", "space", 400, 300},
  };
  EXPECT_EQ(recorder.waitForEvents(expected.size()), expected);
}

TEST(XTestInjector, OtherVirtualKeysSendNothing) {
  XRecorderProcess recorder;
  TestPointer pointer;
  pointer.moveTo(10, 10);
  XTestInjector injector;

  for (std::uint8_t key : {0, 1, 8, 27, 65, 255}) {
    injector.keyDown(key);
    injector.keyUp(key);
  }
  injector.keyDown(13);
  injector.keyUp(13);
  const std::vector<Event> expected = {{"KeyPress", "Return", 10, 10},
                                       {"KeyRelease", "Return", 10, 10}};
  // Return went last, so once it has arrived anything sent before it would have too.
  ASSERT_EQ(recorder.waitForEvents(expected.size()), expected);
  // Asking for one more event than expected, with a 500 ms limit, must still give back only the
  // two.
  EXPECT_EQ(recorder.waitForEvents(expected.size() + 1, std::chrono::milliseconds(500)), expected);
}

TEST(XTestInjector, LeftClickAtThePointerWithoutMovingIt) {
  XRecorderProcess recorder;
  TestPointer pointer;
  pointer.moveTo(321, 234);
  XTestInjector injector;

  const Point at = injector.cursorPos();
  EXPECT_EQ(at.x, 321);
  EXPECT_EQ(at.y, 234);
  injector.leftButtonDown();
  injector.leftButtonUp();

  const std::vector<Event> expected = {{"ButtonPress", "1", 321, 234},
                                       {"ButtonRelease", "1", 321, 234}};
  EXPECT_EQ(recorder.waitForEvents(expected.size()), expected);
  EXPECT_EQ(pointer.position().x, 321);
  EXPECT_EQ(pointer.position().y, 234);
}

TEST(XTestInjector, CursorPosFollowsThePointer) {
  TestPointer pointer;
  XTestInjector injector;
  for (const Point p : {Point{0, 0}, Point{1279, 1023}, Point{640, 17}}) {
    pointer.moveTo(p.x, p.y);
    const Point seen = injector.cursorPos();
    EXPECT_EQ(seen.x, p.x);
    EXPECT_EQ(seen.y, p.y);
  }
}

TEST(XTestInjector, WithoutADisplayItIsUnavailableAndHarmless) {
  {
    // DISPLAY unset entirely, then pointing at a display that cannot be opened.
    ScopedEnv noDisplay("DISPLAY", std::nullopt);
    XTestInjector injector;
    expectHarmless(injector);
  }
  {
    ScopedEnv missingDisplay("DISPLAY", ":4711");
    XTestInjector injector;
    expectHarmless(injector);
  }
}

TEST(XTestInjector, ADisplayWithoutXTestIsUnavailable) {
  // -displayfd 1 makes Xvfb write its display number to standard output, which readLine picks up;
  // -extension XTEST turns the extension off.
  ChildProcess server({XVFB_PROGRAM, "-displayfd", "1", "-extension", "XTEST", "-nolisten", "tcp",
                       "-screen", "0", "320x240x24"});
  const auto number = server.readLine();
  ASSERT_TRUE(number.has_value()) << "Xvfb did not start";
  ScopedEnv display("DISPLAY", ":" + *number);
  XTestInjector injector;
  expectHarmless(injector);
}
