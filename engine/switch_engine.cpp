#include "engine/switch_engine.h"

#include <utility>

namespace engine {

SwitchEngine::SwitchEngine(SwitchState& state, EngineControls controls,
                           platform::Services services, QString soundPath)
    : s_(state), c_(controls), os_(services), soundPath_(std::move(soundPath)) {}

// A failed read counts as nothing pressed, so an unplugged controller cannot keep a
// wait loop or the hold test going, nor leave a panel lit.
void SwitchEngine::ReadSwitches() {
  if (!os_.controller.read(s_.JoyInfo)) s_.JoyInfo.dwButtons = 0;
}

std::int32_t SwitchEngine::switchWord() const {
  return static_cast<std::int32_t>(s_.JoyInfo.dwButtons & s_.ButtonMask);
}

void SwitchEngine::SendSwitchEvent() {
  if (s_.EventKey == platform::VK_LBUTTON) {
    s_.CursorPos = os_.injector.cursorPos();
    os_.injector.leftButtonDown();
    os_.injector.leftButtonUp();
    return;
  }
  os_.injector.keyDown(s_.EventKey);
  os_.injector.keyUp(s_.EventKey);
}

void SwitchEngine::WaitForRelease() {
  do {
    ReadSwitches();
    ++s_.PollCount;
  } while (switchWord() != 0);
}

void SwitchEngine::pause(int ms) { os_.pause.sleep(ms); }

void SwitchEngine::playReactionSound() {
  os_.sound.playSync(soundPath_);
}

}  // namespace engine
