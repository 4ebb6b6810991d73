// Event mode: in every reaction mode, the order of the events sent, the panels lit and
// the sounds played.

#include <gmock/gmock.h>

#include "tests/engine/engine_on_window.h"

namespace engine_test {
namespace {

using ::testing::ElementsAreArray;

struct OrderCase {
  const char* name;
  Mode mode;
  std::uint8_t key;
  std::vector<fakes::Press> presses;
  std::int64_t runUntilMs;
  std::vector<std::string> expected;
};

class EventOrderTest : public EngineTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(EventOrderTest, EventsPanelsAndSoundsComeInTheOrderOfTheMode) {
  const OrderCase& c = GetParam();
  choose(c.mode);
  startEventMode(c.key);
  fake->injector.setCursor({400, 300});
  fake->controller.setScript(fakes::pressesOfReads(c.presses));
  runUntil(c.runUntilMs);
  EXPECT_THAT(fake->log.texts({"keyDown", "keyUp", "cursorPos", "leftButtonDown", "leftButtonUp",
                               "sound", "Panel1", "Panel3"}),
              ElementsAreArray(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, EventOrderTest,
    ::testing::Values(
        // The event before the panel; the indicator runs twice, so the sound plays twice.
        OrderCase{
            "PressWithoutFilter",
            Mode::Press,
            9,
            {{5, 4, 3}},
            20,
            {"keyDown 9", "keyUp 9", "Panel3 aqua", "sound 1.wav", "sound 1.wav", "Panel3 white"}},
        OrderCase{"PressWithoutFilterClick",
                  Mode::Press,
                  1,
                  {{5, 1, 3}},
                  20,
                  {"cursorPos 400,300", "leftButtonDown", "leftButtonUp", "Panel1 aqua",
                   "sound 1.wav", "sound 1.wav", "Panel1 white"}},
        // Sent when the hold test passes, then lit; the indicator waits for the let-go.
        OrderCase{"PressWithFilter",
                  Mode::Tremor,
                  13,
                  {{5, 4, 1 + 40000 + 2}},
                  20,
                  {"keyDown 13", "keyUp 13", "Panel3 aqua", "sound 1.wav", "Panel3 white"}},
        OrderCase{"PressWithFilterTooShort", Mode::Tremor, 13, {{5, 4, 1 + 39998}}, 20, {}},
        // Lit at the let-go with its sound, then the event.
        OrderCase{"Release",
                  Mode::Release,
                  32,
                  {{5, 4, 3}},
                  20,
                  {"Panel3 aqua", "sound 1.wav", "keyDown 32", "keyUp 32", "Panel3 white"}},
        // The event at the first Timer2 tick; a second press while latched sends its
        // event without a sound; Timer1 clears 700 ms after the lighting.
        OrderCase{"HardToRelease",
                  Mode::HardToRelease,
                  9,
                  {{50, 1, 3}, {300, 1, 3}},
                  850,
                  {"keyDown 9", "keyUp 9", "Panel1 aqua", "sound 1.wav", "keyDown 9", "keyUp 9",
                   "Panel1 white"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, ReleaseEventWaitsForTheSoundToFinish) {
  chooseRelease();
  startEventMode(9);
  fake->sound.setLengthMs(250);
  fake->controller.setScript(fakes::pressesOfReads({{5, 2, 2}}));
  nextTick();
  EXPECT_THAT(fake->log.timed({"sound", "keyDown", "keyUp"}),
              ElementsAreArray({"10 sound 1.wav", "260 keyDown 9", "260 keyUp 9"}));
}

TEST_F(EngineTest, HardToReleaseEventGoesOutBeforeTheLetGo) {
  chooseHardToRelease(1);
  startEventMode(32);
  fake->controller.setLogEachRead(true);
  fake->controller.setScript(fakes::pressesOfReads({{50, 4, 2}}));
  runUntil(100);
  EXPECT_THAT(fake->log.texts({"read", "keyDown", "keyUp", "Panel3"}),
              ElementsAreArray({"read 4", "keyDown 32", "keyUp 32", "read 4", "read 0",
                                "Panel3 aqua", "read 0"}));
}

}  // namespace
}  // namespace engine_test
