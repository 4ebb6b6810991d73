#pragma once

#include <SDL.h>

#include <string>
#include <vector>

// One of SDL's virtual joysticks, plugged in by the constructor and pulled out by
// unplug() or the destructor. Needs the joystick subsystem to be initialised.
class VirtualJoystick {
 public:
  VirtualJoystick(const std::string& name, int buttons);
  ~VirtualJoystick();
  VirtualJoystick(const VirtualJoystick&) = delete;
  VirtualJoystick& operator=(const VirtualJoystick&) = delete;

  // Holds exactly these buttons (numbered from 1) down; takes effect at the next update.
  void hold(const std::vector<int>& buttons);
  void unplug();

 private:
  int deviceIndex() const;

  int buttons_;
  SDL_JoystickID instance_ = -1;
  SDL_Joystick* handle_ = nullptr;
};
