/*
 * EngineTest builds the form the switch engine drives: reaction buttons, check boxes, two track
 * bars, the switch panels and two timers, then the SwitchEngine over them with the fake's
 * services. The timers run on a virtual clock, and their callbacks call the engine's timer
 * handlers and sync the fake's log. The choose methods put controls and shared state into each
 * mode as the form would, and must be called before the clock runs; nextTick, runTicks and
 * runUntil advance it, and changesOf and lit read what the engine did.
 */
#include "tests/engine/engine_form.h"

#include "tests/support/fakes/watches.h"
#include "ui/application.h"

namespace engine_test {

// Installs the virtual clock into the application for the object's lifetime and removes it on
// destruction.
ClockInstalled::ClockInstalled(ui::VirtualClock& clock) { ui::app().setClock(&clock); }
ClockInstalled::~ClockInstalled() { ui::app().setClock(nullptr); }

namespace {
void initTrackBar(ui::TrackBar& bar) {
  // Both bars run from 1 to 11, start at 1 and stay disabled until their mode is chosen.
  bar.setRange(1, 11);
  bar.setPosition(1);
  bar.setEnabled(false);
}
}  // namespace

EngineTest::EngineTest() {
  OshiteHannouRadioButton.setChecked(true);
  initTrackBar(HanasenaiBar);
  initTrackBar(TebureBar);
  SoundChkBox.setVisible(false);
  SoundChkBox.setEnabled(false);
  std::vector<ui::Panel*> panelList;
  for (int i = 0; i < engine::kSwitchCount; ++i) {
    panels[i] = std::make_unique<ui::Panel>(form, QString("スイッチ%1").arg(i + 1));
    // White is the unlit colour that lit reads as '.'.
    panels[i]->setColor(Qt::white);
    panelList.push_back(panels[i].get());
  }
  fakes::watchPanels(fake.log, panelList);

  // Press mode is the starting state: Timer2 off at 100 ms, Timer1 running at the poll interval.
  Timer2.setEnabled(false);
  Timer2.setInterval(100);
  Timer1.setInterval(engine::kPollIntervalMs);
  Timer1.setEnabled(true);

  // The joystick information is prepared before the engine is built over the state.
  state.prepareJoyInfo();
  std::array<ui::Panel*, engine::kSwitchCount> panelRefs{};
  for (int i = 0; i < engine::kSwitchCount; ++i) panelRefs[i] = panels[i].get();
  engine = std::make_unique<engine::SwitchEngine>(
      state,
      engine::EngineControls{OshiteHannouRadioButton, HanasiteHannouRadioButton, TebureChkBox,
                             TebureBar, HanasenaiChkBox, HanasenaiBar, SoundChkBox, panelRefs,
                             Timer1},
      fake.services(), QString(kSoundFolder) + "1.wav");

  Timer1.onTimer = [this] {
    engine->Timer1Timer();
    fake.log.sync();
  };
  Timer2.onTimer = [this] {
    engine->Timer2Timer();
    // With restartTimer1OnEverySet, a nonzero switch word schedules Timer1 one interval after this
    // tick.
    if (restartTimer1OnEverySet && engine->switchWord() != 0)
      clock.schedule(Timer1, Timer1.interval());
    fake.log.sync();
  };
}

void EngineTest::chooseRelease() {
  Timer1.setEnabled(false);
  Timer1.setInterval(engine::kPollIntervalMs);
  Timer1.setEnabled(true);
  HanasiteHannouRadioButton.setChecked(true);
  TebureChkBox.setChecked(false);
  HanasenaiChkBox.setChecked(false);
  // Release mode clears both the tremor box and the state's flag, and disables both option boxes.
  state.TremorFilterOn = false;
  TebureChkBox.setEnabled(false);
  HanasenaiChkBox.setEnabled(false);
}

void EngineTest::chooseNoReaction() {
  OshiteHannouRadioButton.setChecked(false);
  HanasiteHannouRadioButton.setChecked(false);
}

void EngineTest::chooseTremorFilter(int position) {
  TebureBar.setPosition(position);
  TebureChkBox.setChecked(true);
  TebureBar.setEnabled(true);
  state.TremorFilterOn = true;
  // The poll interval times the bar's position: position 3 polls three times as slowly.
  Timer1.setInterval(TebureBar.position() * engine::kPollIntervalMs);
}

void EngineTest::chooseHardToRelease(int position) {
  HanasenaiBar.setPosition(position);
  HanasenaiChkBox.setChecked(true);
  HanasenaiBar.setEnabled(true);
  // Hard to release swaps Timer1 for Timer2 and forces the press reaction.
  Timer1.setEnabled(false);
  Timer2.setEnabled(true);
  TebureChkBox.setChecked(false);
  state.TremorFilterOn = false;
  OshiteHannouRadioButton.setChecked(true);
}

void EngineTest::startEventMode(std::uint8_t key) {
  state.EventKey = key;
  state.EventMode = true;
  SoundChkBox.setChecked(true);
}

void EngineTest::choose(Mode mode) {
  switch (mode) {
    // Press needs nothing beyond the constructor; the tremor and hard-to-release modes start at
    // position 1.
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

// A fatal failure when no timer is enabled; runUntil stops on it, since otherwise the clock would
// never reach its target.
void EngineTest::nextTick() { ASSERT_TRUE(clock.advanceToNextTick()) << "no timer runs"; }

void EngineTest::runTicks(int count) {
  for (int i = 0; i < count; ++i) nextTick();
}

void EngineTest::runUntil(std::int64_t ms) {
  while (clock.nowMs() < ms && !HasFatalFailure()) nextTick();
}

std::vector<std::pair<std::int64_t, std::string>> EngineTest::changesOf(
    const std::string& name) const {
  std::vector<std::pair<std::int64_t, std::string>> out;
  // Entries for the name in log order, each with its time and detail.
  for (const fakes::LogEntry& e : fake.log.entries())
    if (e.name == name) out.emplace_back(e.atMs, e.detail);
  return out;
}

std::string EngineTest::lit() const {
  std::string out;
  for (const auto& panel : panels) {
    const QColor c = panel->color();
    // One character per panel in order: '1' for aqua (0, 255, 255), '.' for white, '?' for any
    // other colour.
    out += c == QColor(0, 255, 255) ? '1' : c == QColor(Qt::white) ? '.' : '?';
  }
  return out;
}

}  // namespace engine_test
