#include "engine/switch_engine.h"

#include <utility>

#include "ui/choice_controls.h"

namespace engine {

namespace {
// Told nothing, until an observer is set.
class NoObserver final : public SwitchObserver {
 public:
  void switchesChanged(std::int32_t, const ReactionSettings&) override {}
  void panelLit(int) override {}
  void panelsCleared() override {}
  void holdTestStarted() override {}
  void holdTestEnded(std::int64_t, bool) override {}
  void eventSent(std::uint8_t) override {}
};
NoObserver noObserver;
}  // namespace

SwitchEngine::SwitchEngine(SwitchState& state, EngineControls controls, platform::Services services,
                           QString soundPath)
    : s_(state),
      c_(controls),
      os_(services),
      soundPath_(std::move(soundPath)),
      observer_(&noObserver) {}

ReactionSettings SwitchEngine::settingsInForce() const {
  ReactionSettings settings;
  settings.reaction = c_.OshiteHannouRadioButton.checked() ? ReactionSettings::Reaction::OnPress
                      : c_.HanasiteHannouRadioButton.checked()
                          ? ReactionSettings::Reaction::OnRelease
                          : ReactionSettings::Reaction::None;
  settings.tremorFilter = c_.TebureChkBox.checked();
  settings.tremorPosition = static_cast<std::uint8_t>(c_.TebureBar.position());
  settings.hardToRelease = c_.HanasenaiChkBox.checked();
  settings.hardToReleasePosition = static_cast<std::uint8_t>(c_.HanasenaiBar.position());
  settings.eventMode = s_.EventMode;
  settings.eventKey = s_.EventKey;
  return settings;
}

// A failed read counts as nothing pressed, so an unplugged controller cannot keep a
// wait loop or the hold test going, nor leave a panel lit. The hold test counts reads, so
// a read adds only a compare; the observer hears of a change alone.
void SwitchEngine::ReadSwitches() {
  if (!os_.controller.read(s_.JoyInfo)) s_.JoyInfo.dwButtons = 0;
  if (const std::int32_t word = switchWord(); word != lastWord_) [[unlikely]]
    noteSwitchWord(word);
}

void SwitchEngine::noteSwitchWord(std::int32_t word) {
  lastWord_ = word;
  observer_->switchesChanged(word, settingsInForce());
}

std::int32_t SwitchEngine::switchWord() const {
  return static_cast<std::int32_t>(s_.JoyInfo.dwButtons & s_.ButtonMask);
}

void SwitchEngine::SendSwitchEvent() {
  if (s_.EventKey == platform::VK_LBUTTON) {
    s_.CursorPos = os_.injector.cursorPos();
    os_.injector.leftButtonDown();
    os_.injector.leftButtonUp();
  } else {
    os_.injector.keyDown(s_.EventKey);
    os_.injector.keyUp(s_.EventKey);
  }
  observer_->eventSent(s_.EventKey);
}

void SwitchEngine::WaitForRelease() {
  do {
    ReadSwitches();
    ++s_.PollCount;
  } while (switchWord() != 0);
}

void SwitchEngine::pause(int ms) { os_.pause.sleep(ms); }

void SwitchEngine::playReactionSound() { os_.sound.playSync(soundPath_); }

}  // namespace engine
