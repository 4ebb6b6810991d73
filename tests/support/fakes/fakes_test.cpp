// The fakes others' tests lean on: scripts, the log's ordering of watched changes, and
// the fakes that move the virtual clock.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/fakes/fake_platform.h"
#include "tests/support/qstring_printer.h"
#include "ui/virtual_clock.h"

namespace fakes {
namespace {

using ::testing::ElementsAre;

// The button word starts at 99, so a failed read, which leaves it as it was, shows as
// "failed(99)".
std::vector<std::string> readAll(ScriptedController& controller, int reads) {
  std::vector<std::string> out;
  for (int i = 0; i < reads; ++i) {
    platform::JoyInfoEx info{};
    info.dwButtons = 99;
    const bool ok = controller.read(info);
    const std::string buttons = std::to_string(info.dwButtons);
    out.push_back(ok ? buttons : "failed(" + buttons + ")");
  }
  return out;
}

TEST(ScriptedControllerTest, PerReadRunsKeepTheLastReading) {
  ScriptedController controller;
  EXPECT_THAT(readAll(controller, 1), ElementsAre("0"));
  // Two reads of 4, one failed read, then 8 sticks for every read after the last run; the
  // unscripted first read counts in reads() but not in readsSinceScript(), hence 7 against 6.
  controller.setScript(perRead({{4, 2}, {Reading::failed(), 1}, {8, 1}}));
  EXPECT_THAT(readAll(controller, 6), ElementsAre("4", "4", "failed(99)", "8", "8", "8"));
  EXPECT_EQ(controller.reads(), 7);
  EXPECT_EQ(controller.readsSinceScript(), 6);
}

TEST(ScriptedControllerTest, OverTimeFollowsTheClock) {
  ui::VirtualClock clock;
  ScriptedController controller(&clock);
  controller.setScript(overTime({{100, 1}, {250, 0}}));
  std::vector<std::string> seen;
  // Moves the clock to each absolute time; the readings switch exactly at 100 and 250 ms,
  // boundaries included.
  for (int t : {0, 99, 100, 249, 250, 1000}) {
    clock.sleep(t - clock.nowMs());
    seen.push_back(readAll(controller, 1).front());
  }
  EXPECT_THAT(seen, ElementsAre("0", "0", "1", "1", "0", "0"));
}

TEST(ScriptedControllerTest, PressesOfReadsStartAtTheirTimeOneAfterTheOther) {
  ui::VirtualClock clock;
  ScriptedController controller(&clock);
  // At 100 ms the first press gives 2 for two reads, the second press (also due) then gives 4
  // once, then nothing; the 500 ms press waits until the clock reaches it.
  controller.setScript(pressesOfReads({{100, 2, 2}, {100, 4, 1}, {500, 8, 1}}));
  EXPECT_THAT(readAll(controller, 1), ElementsAre("0"));
  clock.sleep(100);
  EXPECT_THAT(readAll(controller, 4), ElementsAre("2", "2", "4", "0"));
  clock.sleep(400);
  EXPECT_THAT(readAll(controller, 2), ElementsAre("8", "0"));
}

TEST(EventLogTest, WatchedChangesLandBeforeTheNextRecordInWatchOrder) {
  ui::VirtualClock clock;
  EventLog log(&clock);
  int a = 0;
  int b = 0;
  log.watch("a", [&] { return std::int64_t(a); });
  log.watch(
      "b", [&] { return std::int64_t(b); },
      [](std::int64_t v) { return v ? std::string("on") : std::string("off"); });
  b = 1;
  a = 5;
  clock.sleep(30);
  log.record("sound", "1.wav");
  a = 6;
  a = 5;  // changed and back between two looks: not seen
  log.sync();
  b = 0;
  log.sync();
  // The watched changes come before "sound" in the order the watches were added, a then b, all
  // stamped 30; the change to 6 and back is lost, and b's return to 0 appears at the last sync.
  EXPECT_THAT(log.timed(), ElementsAre("30 a 5", "30 b on", "30 sound 1.wav", "30 b off"));
  EXPECT_THAT(log.texts({"b"}), ElementsAre("b on", "b off"));
}

TEST(EventLogTest, ClearDropsChangesMadeBeforeIt) {
  EventLog log;
  int a = 0;
  log.watch("a", [&] { return std::int64_t(a); });
  a = 1;
  log.clear();
  log.note("tick");
  EXPECT_THAT(log.texts(), ElementsAre("tick"));
}

TEST(FakePlatformTest, PausesAndSoundsTakeTheirTimeOnTheClockAndAreLogged) {
  ui::VirtualClock clock;
  FakePlatform fake(clock);
  fake.sound.setLengthMs(200);
  fake.injector.setCursor({3, 4});
  platform::Services os = fake.services();
  // The 800 ms pause starts at 0 and the 200 ms sound at 800, so every call after them is stamped
  // 1000; the ftp URL is logged even though openUrl refuses it.
  os.pause.sleep(800);
  os.sound.playSync("/some/folder/1.wav");
  os.injector.keyDown(9);
  os.injector.cursorPos();
  os.injector.leftButtonDown();
  EXPECT_TRUE(os.shell.openUrl("https://example.org/"));
  EXPECT_FALSE(os.shell.openUrl("ftp://example.org/"));
  EXPECT_TRUE(os.shell.openPage("/h/about.html"));
  EXPECT_TRUE(os.shell.startDetached("/h/autorun", {"page.html"}, "/h"));
  EXPECT_THAT(fake.log.timed(),
              ElementsAre("0 pause 800", "800 sound 1.wav", "1000 keyDown 9", "1000 cursorPos 3,4",
                          "1000 leftButtonDown", "1000 openUrl https://example.org/",
                          "1000 openUrl ftp://example.org/", "1000 openPage /h/about.html",
                          "1000 startDetached /h/autorun [page.html] in /h"));
  EXPECT_THAT(fake.sound.plays(), ElementsAre("/some/folder/1.wav"));
  EXPECT_THAT(fake.pause.pauses(), ElementsAre(800));
}

}  // namespace
}  // namespace fakes
