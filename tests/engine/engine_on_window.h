#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/switch_engine.h"
#include "engine/switch_state.h"
#include "mainwindow/PochiponSwMain.h"
#include "tests/support/window_test.h"

namespace engine_test {

// A program folder of the test's own whose settings file holds the options as the window
// is designed: press reaction, no filters, no event option.
class DesignedProgramFolder {
 public:
  DesignedProgramFolder();
  QString path() const { return folder_.path() + QStringLiteral("/"); }

 private:
  QTemporaryDir folder_;
};

// The reaction modes as the option controls can be set.
enum class Mode { Press, Tremor, Release, HardToRelease };

// The engine as the main window runs it: the real window, never shown, on a virtual clock
// with every platform service faked. Options are chosen through the window's controls,
// so its own handlers set the timers and flags; its timers tick the window's own engine.
class EngineTest : public ui_test::WindowTest {
 protected:
  EngineTest();
  // The designed window shows no message box on any of the engine's paths.
  void TearDown() override;

  void chooseRelease();
  // Neither reaction, as a settings file can leave the two buttons.
  void chooseNoReaction();
  void chooseTremorFilter(int position);
  void chooseHardToRelease(int position);
  // Ticks the event option, chooses the key's button and presses Execute.
  void startEventMode(std::uint8_t key);
  void soundOn() { window.SoundChkBox.setChecked(true); }
  // Press reaction is the designed state; the tremor filter and hard-to-release mode at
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
  QString soundPath() const { return window.programFolder() + QStringLiteral("1.wav"); }

  DesignedProgramFolder folder;
  TKoroSwitch window{fake->services(), folder.path()};

  engine::SwitchState& state = window.SwitchState;
  ui::Timer& Timer1 = window.Timer1;
  ui::TrackBar& TebureBar = window.TebureBar;
  ui::CheckBox& HanasenaiChkBox = window.HanasenaiChkBox;
  std::array<ui::Panel*, engine::kSwitchCount> panels = window.panels();

  // The engine's routines called one at a time, over the window's own state and controls.
  engine::SwitchEngine engine{state, window.engineControls(), fake->services(), soundPath()};
  // Set by a test to make Timer2's ticks restart Timer1 on every interval set, as a
  // timer without the unchanged-interval rule would.
  bool restartTimer1OnEverySet = false;
};

}  // namespace engine_test
