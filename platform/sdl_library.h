#pragma once

#include <SDL.h>

// SDL's functions this program calls, each by its name without the SDL_ prefix: the
// list makes both the members of SdlLibrary and the names they are looked up by.
#define POCHI_SDL_FUNCTIONS(FUNCTION)   \
  FUNCTION(SetHint)                     \
  FUNCTION(InitSubSystem)               \
  FUNCTION(QuitSubSystem)               \
  FUNCTION(GetError)                    \
  FUNCTION(Delay)                       \
  FUNCTION(GetTicks64)                  \
  FUNCTION(JoystickEventState)          \
  FUNCTION(JoystickUpdate)              \
  FUNCTION(NumJoysticks)                \
  FUNCTION(JoystickGetDeviceInstanceID) \
  FUNCTION(JoystickOpen)                \
  FUNCTION(JoystickInstanceID)          \
  FUNCTION(JoystickClose)               \
  FUNCTION(JoystickName)                \
  FUNCTION(JoystickPath)                \
  FUNCTION(JoystickNumButtons)          \
  FUNCTION(JoystickGetButton)           \
  FUNCTION(RWFromFile)                  \
  FUNCTION(LoadWAV_RW)                  \
  FUNCTION(FreeWAV)                     \
  FUNCTION(OpenAudioDevice)             \
  FUNCTION(QueueAudio)                  \
  FUNCTION(PauseAudioDevice)            \
  FUNCTION(GetQueuedAudioSize)          \
  FUNCTION(ClearQueuedAudio)            \
  FUNCTION(CloseAudioDevice)

namespace platform {

// SDL's functions, from the library loaded the first time the controller or the sound
// needs it rather than with the program: SDL brings in its audio and video back ends,
// some thirty libraries that the start to the window can do without.
struct SdlLibrary {
#define POCHI_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
  POCHI_SDL_FUNCTIONS(POCHI_SDL_MEMBER)
#undef POCHI_SDL_MEMBER
};

// The loaded library, or null (after saying why in the log) when SDL cannot be loaded:
// then there is no controller and no sound, as on a machine without them.
const SdlLibrary* sdlLibrary();

}  // namespace platform
