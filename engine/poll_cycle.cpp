/*
 * One Timer1 tick: reads the controller and, by the reaction the controls pick, lights or clears
 * the switch panels and may send the event. In hard-to-release mode it only clears them and flips
 * HoldPhase. On release it reads until every switch is let go, then lights; on press it lights at
 * once or, with the tremor filter, after runHoldTest.
 */
#include "engine/switch_engine.h"
#include "ui/choice_controls.h"
#include "ui/timer.h"

namespace engine {

namespace {
// Blocks the tick this long before clearing, so a panel lit on release stays seen.
constexpr int kReleasePauseMs = 800;
}  // namespace

void SwitchEngine::Timer1Timer() {
  // In hard-to-release mode this timer is the release timer of that cycle.
  if (c_.HanasenaiChkBox.checked()) {
    ShowSwitchState(s_.CurrentSwitches, false);
    s_.HoldPhase = !s_.HoldPhase;
    return;
  }

  ReadSwitches();
  const std::int32_t word = switchWord();
  if (word == 0) {
    if (c_.HanasiteHannouRadioButton.checked()) {
      pause(kReleasePauseMs);
      ShowSwitchState(s_.CurrentSwitches, false);
    }
    if (c_.OshiteHannouRadioButton.checked() || c_.TebureChkBox.checked())
      ShowSwitchState(s_.CurrentSwitches, false);
    return;
  }

  // Restores Timer1's period: tremor bar at 3 gives 3 × 10 = 30 ms.
  if (s_.TremorFilterOn) {
    c_.Timer1.setInterval(c_.TebureBar.position() * kPollIntervalMs);
    s_.PollCount = 0;
  }
  s_.CurrentSwitches = word;

  if (c_.HanasiteHannouRadioButton.checked()) {
    do {
      ReadSwitches();
      if (c_.TebureChkBox.checked()) ++s_.PollCount;
    } while (switchWord() != 0);
    ShowSwitchState(s_.CurrentSwitches, true);
    if (s_.EventMode) SendSwitchEvent();
  }

  if (!c_.OshiteHannouRadioButton.checked()) return;

  // Without the filter and in event mode the indicator runs twice: once here, where it
  // waits for the let-go, and once more below.
  if (s_.EventMode && !c_.TebureChkBox.checked()) {
    SendSwitchEvent();
    ShowSwitchState(s_.CurrentSwitches, true);
  }
  if (!c_.TebureChkBox.checked()) {
    ShowSwitchState(s_.CurrentSwitches, true);
    return;
  }

  runHoldTest();
}

void SwitchEngine::runHoldTest() {
  s_.PollCount = 0;
  observer_->holdTestStarted();
  do {
    ReadSwitches();
    ++s_.PollCount;
  } while (s_.PollCount < c_.TebureBar.position() * kHoldReadsPerStep && switchWord() != 0);

  // A let-go seen on the last counted read still counts as held: bar at 2 needs 80000 reads.
  const bool held = s_.PollCount >= c_.TebureBar.position() * kHoldReadsPerStep;
  observer_->holdTestEnded(s_.PollCount, held);
  if (held) {
    if (s_.EventMode) SendSwitchEvent();
    s_.PollCount = 0;
    ShowSwitchState(s_.CurrentSwitches, true);
  } else {
    ShowSwitchState(s_.CurrentSwitches, false);
  }
  c_.Timer1.setInterval(c_.TebureBar.position() * kPollIntervalMs);
  s_.PollCount = 0;
}

}  // namespace engine
