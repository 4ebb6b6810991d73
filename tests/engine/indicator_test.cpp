// The indicator and the platform operations of the engine, called directly.

#include <gmock/gmock.h>

#include "tests/engine/engine_on_window.h"
#include "tests/support/qstring_printer.h"

namespace engine_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Buttons and POV are preset to nonzero values to show that prepareJoyInfo clears them while it
// sets the size and flags.
TEST_F(EngineTest, ReadRecordIsPreparedAsTheControllerCallExpects) {
  state.JoyInfo.dwButtons = 7;
  state.JoyInfo.dwPOV = 9;
  state.prepareJoyInfo();
  EXPECT_EQ(state.JoyInfo.dwSize, 52u);
  EXPECT_EQ(state.JoyInfo.dwFlags, 0x83u);
  EXPECT_EQ(state.JoyInfo.dwButtons, 0u);
  EXPECT_EQ(state.JoyInfo.dwPOV, 0u);
}

struct WordCase {
  std::uint32_t buttons;
  std::int32_t word;
};

class SwitchWordTest : public EngineTest, public ::testing::WithParamInterface<WordCase> {};

TEST_P(SwitchWordTest, KeepsOnlyTheEightSwitchBits) {
  fake->controller.setScript(fakes::always(GetParam().buttons));
  engine.ReadSwitches();
  EXPECT_EQ(engine.switchWord(), GetParam().word);
}

// Only the low eight bits form the word: 0x104 keeps 4, 256 gives 0, and 0xFFFFFFFF gives 255.
INSTANTIATE_TEST_SUITE_P(Words, SwitchWordTest,
                         ::testing::Values(WordCase{0, 0}, WordCase{1, 1}, WordCase{128, 128},
                                           WordCase{255, 255}, WordCase{256, 0}, WordCase{0x104, 4},
                                           WordCase{0xFFFFFF00u, 0}, WordCase{0xFFFFFFFFu, 255}));

TEST_F(EngineTest, FailedReadCountsAsNothingPressed) {
  // The first read reports switch 3's bit (4), and the second read fails.
  fake->controller.setScript(fakes::perRead({{4, 1}, {fakes::Reading::failed(), 1}}));
  engine.ReadSwitches();
  ASSERT_EQ(engine.switchWord(), 4);
  engine.ReadSwitches();
  EXPECT_EQ(engine.switchWord(), 0);
  // The failed read zeroes the buttons but leaves the prepared size as it was.
  EXPECT_EQ(state.JoyInfo.dwSize, 52u) << "only the buttons are cleared";
}

struct LightCase {
  std::int32_t switches;
  std::string lit;
  int sounds;
};

class LightTest : public EngineTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(LightTest, LightsTheOnePanelOfASingleSwitchOnly) {
  soundOn();
  engine.ShowSwitchState(GetParam().switches, true);
  EXPECT_EQ(lit(), GetParam().lit);
  EXPECT_EQ(int(fake->sound.plays().size()), GetParam().sounds);
  // The indicator latches even when the word lights nothing, for example 0 or two switches.
  EXPECT_TRUE(state.IndicatorLatched);
}

INSTANTIATE_TEST_SUITE_P(
    Words, LightTest,
    ::testing::Values(LightCase{1, "1.......", 1}, LightCase{2, ".1......", 1},
                      LightCase{4, "..1.....", 1}, LightCase{8, "...1....", 1},
                      LightCase{16, "....1...", 1}, LightCase{32, ".....1..", 1},
                      LightCase{64, "......1.", 1}, LightCase{128, ".......1", 1},
                      // Two or more switches, none, or bits that are no switch: nothing.
                      LightCase{0, "........", 0}, LightCase{3, "........", 0},
                      LightCase{129, "........", 0}, LightCase{255, "........", 0},
                      LightCase{256, "........", 0}, LightCase{-1, "........", 0},
                      LightCase{-128, "........", 0}));

TEST_F(EngineTest, ReactionSoundIsTheProgramFoldersFileAfterThePanel) {
  soundOn();
  engine.ShowSwitchState(16, true);
  EXPECT_THAT(fake->sound.plays(), ElementsAre(soundPath()));
  // The panel changes colour before the sound is played.
  EXPECT_THAT(fake->log.texts(), ElementsAre("Panel5 aqua", "sound 1.wav"));
}

TEST_F(EngineTest, NoSoundWhileTheSoundBoxIsUnchecked) {
  engine.ShowSwitchState(1, true);
  EXPECT_EQ(lit(), "1.......");
  EXPECT_THAT(fake->sound.plays(), IsEmpty());
}

TEST_F(EngineTest, ClearingWhitensEveryPanelAndUnlatches) {
  // Panels 2, 5 and 8 are lit by hand so that clearing has something to undo.
  for (int i : {1, 4, 7}) panels[i]->setColor(QColor(0, 255, 255));
  state.IndicatorLatched = true;
  engine.ShowSwitchState(0, false);
  EXPECT_EQ(lit(), "........");
  EXPECT_FALSE(state.IndicatorLatched);
}

struct LatchCase {
  bool hardToRelease;
  bool latched;
  bool lights;
};

class LatchTest : public EngineTest, public ::testing::WithParamInterface<LatchCase> {};

// Only hard-to-release mode keeps a latched indicator from lighting (and sounding) again.
TEST_P(LatchTest, LatchedIndicatorIgnoresLightingOnlyInHardToReleaseMode) {
  const LatchCase c = GetParam();
  HanasenaiChkBox.setChecked(c.hardToRelease);
  state.IndicatorLatched = c.latched;
  soundOn();
  // In event mode, a lighting is followed by the wait for release, which reads the controller at
  // least once, so the read count shows whether the lighting path ran.
  state.EventMode = true;
  engine.ShowSwitchState(2, true);
  EXPECT_EQ(lit(), c.lights ? ".1......" : "........");
  EXPECT_EQ(fake->sound.plays().size(), c.lights ? 1u : 0u);
  EXPECT_EQ(fake->controller.reads(), c.lights ? 1 : 0) << "the event-mode wait is skipped too";
  EXPECT_TRUE(state.IndicatorLatched);
}

INSTANTIATE_TEST_SUITE_P(States, LatchTest,
                         ::testing::Values(LatchCase{false, false, true},
                                           LatchCase{false, true, true},
                                           LatchCase{true, false, true},
                                           LatchCase{true, true, false}));

TEST_F(EngineTest, EventModeIndicatorWaitsForTheLetGoAfterLighting) {
  state.EventMode = true;
  soundOn();
  fake->controller.setLogEachRead(true);
  // Three reads see switch 3 and the fourth sees nothing, so the wait ends after the fourth read.
  fake->controller.setScript(fakes::perRead({{4, 3}, {0, 1}}));
  state.PollCount = 5;
  engine.ShowSwitchState(4, true);
  EXPECT_THAT(fake->log.texts(),
              ElementsAre("Panel3 aqua", "sound 1.wav", "read 4", "read 4", "read 4", "read 0"));
  // The count starts at 5 and goes up once for each of the four reads of the wait.
  EXPECT_EQ(state.PollCount, 9) << "each read of the wait counts";
}

TEST_F(EngineTest, WaitForReleaseReadsAtLeastOnce) {
  // With an empty script nothing is pressed, yet the wait still reads once.
  engine.WaitForRelease();
  EXPECT_EQ(fake->controller.reads(), 1);
  EXPECT_EQ(state.PollCount, 1);
}

TEST_F(EngineTest, WaitForReleaseEndsAtAFailedRead) {
  // Ten pressed reads and then one failed read give eleven reads; the failure ends the wait like a
  // let-go.
  fake->controller.setScript(fakes::perRead({{1, 10}, {fakes::Reading::failed(), 1}}));
  engine.WaitForRelease();
  EXPECT_EQ(fake->controller.reads(), 11);
}

struct EventCase {
  std::uint8_t key;
  std::vector<std::string> calls;
};

class SendEventTest : public EngineTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(SendEventTest, SendsOnePressAndReleaseOrOneClickAtThePointer) {
  fake->injector.setCursor({321, 45});
  state.EventKey = GetParam().key;
  engine.SendSwitchEvent();
  EXPECT_EQ(fake->injector.calls(), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SendEventTest,
    ::testing::Values(EventCase{9, {"keyDown 9", "keyUp 9"}},
                      EventCase{13, {"keyDown 13", "keyUp 13"}},
                      EventCase{32, {"keyDown 32", "keyUp 32"}},
                      EventCase{1, {"cursorPos 321,45", "leftButtonDown", "leftButtonUp"}}));

TEST_F(EngineTest, ClickKeepsThePointerPositionItWasSentAt) {
  state.EventKey = 1;
  fake->injector.setCursor({-5, 1200});
  engine.SendSwitchEvent();
  // The position is stored as the injector reported it, including a negative x.
  EXPECT_EQ(state.CursorPos.x, -5);
  EXPECT_EQ(state.CursorPos.y, 1200);
}

}  // namespace
}  // namespace engine_test
