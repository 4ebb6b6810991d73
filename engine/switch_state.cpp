/*
 * Prepares the controller record so that reads return the axes and buttons.
 */
#include "engine/switch_state.h"

namespace engine {

void SwitchState::prepareJoyInfo() {
  JoyInfo = {};
  JoyInfo.dwSize = sizeof(platform::JoyInfoEx);
  JoyInfo.dwFlags = platform::JOY_RETURNX | platform::JOY_RETURNY | platform::JOY_RETURNBUTTONS;
}

}  // namespace engine
