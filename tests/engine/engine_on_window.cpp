/*
 * Builds the fixture that drives the real main window's engine on a virtual clock. The constructor
 * wraps the window's Timer1 and Timer2 handlers so the fake log is synced after every tick. The
 * choose helpers set options only through the window's controls, so the window's own handlers set
 * the timers and flags. The tick helpers advance the clock one due timer at a time, changesOf and
 * lit read results back, and TearDown fails any test in which the window showed a message.
 */
#include "tests/engine/engine_on_window.h"

#include <algorithm>
#include <vector>

#include "tests/support/design_settings.h"
#include "tests/support/fakes/watches.h"

namespace engine_test {

DesignedProgramFolder::DesignedProgramFolder() {
  EXPECT_TRUE(folder_.isValid());
  writeDesignSettings(path());
}

EngineTest::EngineTest() {
  // Every panel's colour change goes into the fake log under its panel name, which changesOf and
  // lit read later.
  fakes::watchPanels(fake->log, std::vector<ui::Panel*>(panels.begin(), panels.end()));

  // The window's own ticks, with the log brought up to date after each, so that a change
  // is stamped with the time of the tick that made it.
  window.Timer1.onTimer = [this, tick = window.Timer1.onTimer] {
    // The capture copies the window's handler before the assignment replaces it, so tick still
    // runs the window's own routine.
    tick();
    fake->log.sync();
  };
  window.Timer2.onTimer = [this, tick = window.Timer2.onTimer] {
    tick();
    // With the flag set, each Timer2 tick that sees a nonzero word reschedules Timer1 a whole
    // interval ahead, so Timer1 never comes due while the switch is held.
    if (restartTimer1OnEverySet && engine.switchWord() != 0)
      clock.schedule(Timer1, Timer1.interval());
    fake->log.sync();
  };
}

void EngineTest::TearDown() {
  for (const ui_test::ShownMessage& message : messages.shown)
    ADD_FAILURE() << "the window showed a message: " << message.text.toStdString();
}

void EngineTest::chooseRelease() { window.HanasiteHannouRadioButton.setChecked(true); }

void EngineTest::chooseNoReaction() {
  window.OshiteHannouRadioButton.setChecked(false);
  window.HanasiteHannouRadioButton.setChecked(false);
}

void EngineTest::chooseTremorFilter(int position) {
  window.TebureChkBox.setChecked(true);
  window.TebureBar.setPosition(position);
}

void EngineTest::chooseHardToRelease(int position) {
  window.HanasenaiChkBox.setChecked(true);
  window.HanasenaiBar.setPosition(position);
}

void EngineTest::startEventMode(std::uint8_t key) {
  window.EventSelect.setChecked(true);
  const auto buttons = window.eventButtons();
  // Checking a button is the side effect that lets the window's handler set EventKey, so the
  // search stops with the matching button left checked.
  const auto chosen = std::find_if(buttons.begin(), buttons.end(), [&](ui::RadioButton* button) {
    button->setChecked(true);
    return state.EventKey == key;
  });
  ASSERT_NE(chosen, buttons.end()) << "no event button sends key " << int(key);
  window.JikkouBtn.click();
  ASSERT_TRUE(state.EventMode);
}

void EngineTest::choose(Mode mode) {
  switch (mode) {
    case Mode::Press:
      break;
    case Mode::Tremor:
      chooseTremorFilter(1);
      break;
    case Mode::Release:
      chooseRelease();
      break;
    case Mode::HardToRelease:
      chooseHardToRelease(1);
      break;
  }
}

void EngineTest::nextTick() { ASSERT_TRUE(clock.advanceToNextTick()) << "no timer runs"; }

void EngineTest::runTicks(int count) {
  for (int i = 0; i < count; ++i) nextTick();
}

// ASSERT in nextTick returns only from nextTick, so without the HasFatalFailure check a test with
// no running timer would loop forever.
void EngineTest::runUntil(std::int64_t ms) {
  while (clock.nowMs() < ms && !HasFatalFailure()) nextTick();
}

std::vector<std::pair<std::int64_t, std::string>> EngineTest::changesOf(
    const std::string& name) const {
  std::vector<std::pair<std::int64_t, std::string>> out;
  for (const fakes::LogEntry& e : fake->log.entries())
    if (e.name == name) out.emplace_back(e.atMs, e.detail);
  return out;
}

std::string EngineTest::lit() const {
  std::string out;
  for (const ui::Panel* panel : panels) {
    const QColor c = panel->color();
    // Any colour other than aqua (0,255,255) or white shows as '?', so it can never match an
    // expected pattern.
    out += c == QColor(0, 255, 255) ? '1' : c == QColor(Qt::white) ? '.' : '?';
  }
  return out;
}

}  // namespace engine_test
