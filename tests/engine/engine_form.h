#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/switch_engine.h"
#include "engine/switch_state.h"
#include "tests/support/fakes/fake_platform.h"
#include "ui/choice_controls.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/timer.h"
#include "ui/virtual_clock.h"

namespace engine_test {

inline constexpr const char* kSoundFolder = "/opt/tester/";

// Installs the virtual clock as the application's clock for the life of a test.
struct ClockInstalled {
  explicit ClockInstalled(ui::VirtualClock& clock);
  ~ClockInstalled();
};

// The reaction modes as the option controls can be set.
enum class Mode { Press, Tremor, Release, HardToRelease };

// A small form with exactly the controls the engine reads, in the main window's initial
// states, on a virtual clock with every platform service faked. The option steps that
// the main window's handlers would take are done by hand (choose...).
class EngineTest : public ::testing::Test {
 protected:
  EngineTest();

  // The steps of the option handlers, without the handlers.
  void chooseRelease();
  void chooseNoReaction();
  void chooseTremorFilter(int position);
  void chooseHardToRelease(int position);
  void startEventMode(std::uint8_t key);
  void soundOn() { SoundChkBox.setChecked(true); }
  // Press reaction is the initial state; the tremor filter and hard-to-release mode at
  // position 1 of their bars.
  void choose(Mode mode);

  // Runs the next due timer tick; fails the test when no timer runs.
  void nextTick();
  void runTicks(int count);
  // Runs ticks until the clock has reached the time (the last tick may pass it).
  void runUntil(std::int64_t ms);
  // The logged changes of one watched name, as (time, value).
  std::vector<std::pair<std::int64_t, std::string>> changesOf(const std::string& name) const;
  // The colours of the eight panels as one text, "1" for aqua and "." for white: "..1.....".
  std::string lit() const;

  ui::VirtualClock clock;
  ClockInstalled installed{clock};
  fakes::FakePlatform fake{clock};
  engine::SwitchState state;

  ui::Form form{"engine test"};
  ui::GroupBox reactionGroup{form, "スイッチを"};
  ui::RadioButton OshiteHannouRadioButton{reactionGroup, "押して反応"};
  ui::RadioButton HanasiteHannouRadioButton{reactionGroup, "放して反応"};
  ui::CheckBox HanasenaiChkBox{form, "スイッチが放しにくい"};
  ui::CheckBox TebureChkBox{form, "手ぶれ対策"};
  ui::TrackBar HanasenaiBar{form};
  ui::TrackBar TebureBar{form};
  ui::CheckBox SoundChkBox{form, "反応時に音を出す"};
  std::array<std::unique_ptr<ui::Panel>, engine::kSwitchCount> panels;
  ui::Timer Timer1{clock};
  ui::Timer Timer2{clock};

  std::unique_ptr<engine::SwitchEngine> engine;
  // Set by a test to make Timer2's ticks restart Timer1 on every interval set, as a
  // timer without the unchanged-interval rule would.
  bool restartTimer1OnEverySet = false;
};

}  // namespace engine_test
