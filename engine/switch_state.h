#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "platform/controller.h"
#include "platform/input_injector.h"
#include "platform/switch_count.h"

namespace engine {

// The engine and its users count switches as the controller wires them.
using platform::kSwitchCount;

// The state the engine's routines share. One lives in the main window, created with it.
struct SwitchState {
  platform::JoyInfoEx JoyInfo{};
  std::uint32_t ButtonMask = (1u << kSwitchCount) - 1;
  std::int32_t CurrentSwitches = 0;
  bool TremorFilterOn = false;
  bool HoldPhase = false;
  bool IndicatorLatched = false;
  bool EventMode = false;
  std::uint8_t EventKey = 0;
  std::int32_t PollCount = 0;
  bool PicturesUnlocked = true;
  std::array<QString, kSwitchCount> PicturePath;
  platform::Point CursorPos;

  // Zeros, the record's size and the flags for X, Y and buttons: done when the main
  // window is constructed, before its OnCreate step.
  void prepareJoyInfo();
};

}  // namespace engine
