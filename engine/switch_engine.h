#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "engine/switch_observer.h"
#include "engine/switch_state.h"
#include "platform/platform.h"

namespace ui {
class CheckBox;
class Panel;
class RadioButton;
class Timer;
class TrackBar;
}  // namespace ui

namespace engine {

// Timer1's period while no tremor filter stretches it; the tremor bar counts in these steps.
inline constexpr int kPollIntervalMs = 10;
// Timer2's period: how often the hard-to-release cycle reads the switches.
inline constexpr int kHardToReleasePollIntervalMs = 100;

// The main window's controls the engine reads at each use (never cached).
struct EngineControls {
  ui::RadioButton& OshiteHannouRadioButton;
  ui::RadioButton& HanasiteHannouRadioButton;
  ui::CheckBox& TebureChkBox;
  ui::TrackBar& TebureBar;
  ui::CheckBox& HanasenaiChkBox;
  ui::TrackBar& HanasenaiBar;
  ui::CheckBox& SoundChkBox;
  std::array<ui::Panel*, kSwitchCount> Panels;
  ui::Timer& Timer1;
};

// The switch engine: the poll cycle, the indicator, the hard-to-release cycle and the
// sending of events. Everything runs on the GUI thread inside timer ticks.
class SwitchEngine {
 public:
  SwitchEngine(SwitchState& state, EngineControls controls, platform::Services services,
               QString soundPath);

  // Told from now on what the engine reads and does; the observer must outlive the engine.
  void setObserver(SwitchObserver& observer) { observer_ = &observer; }
  // The options as the controls show them now.
  ReactionSettings settingsInForce() const;

  void ShowSwitchState(std::int32_t switches, bool on);
  void Timer1Timer();
  void Timer2Timer();

  // Platform operations.
  void ReadSwitches();
  std::int32_t switchWord() const;
  void SendSwitchEvent();
  void WaitForRelease();

 private:
  void runHoldTest();
  void pause(int ms);
  void playReactionSound();
  void noteSwitchWord(std::int32_t word);

  SwitchState& s_;
  EngineControls c_;
  platform::Services os_;
  QString soundPath_;
  SwitchObserver* observer_;
  // The switch word of the last read, to tell the observer of changes only.
  std::int32_t lastWord_ = 0;
};

}  // namespace engine
