#include "engine/switch_engine.h"
#include "ui/choice_controls.h"
#include "ui/timer.h"

namespace engine {

namespace {
constexpr int kLitMs = 700;
}  // namespace

void SwitchEngine::Timer2Timer() {
  ReadSwitches();
  const std::int32_t word = switchWord();
  if (word == 0) {
    s_.HoldPhase = false;
    return;
  }
  s_.CurrentSwitches = word;

  if (s_.EventMode) {
    SendSwitchEvent();
    s_.PollCount = 0;
    WaitForRelease();
  }

  // Unchanged intervals leave Timer1's running period alone (the timer's own rule), so
  // the ticks that see the same press again do not postpone the panel going dark.
  if (s_.HoldPhase) {
    ShowSwitchState(s_.CurrentSwitches, false);
    c_.Timer1.setInterval(c_.HanasenaiBar.position() * kWaitMsPerStep);
  } else {
    ShowSwitchState(s_.CurrentSwitches, true);
    c_.Timer1.setInterval(kLitMs);
  }
  c_.Timer1.setEnabled(true);
}

}  // namespace engine
