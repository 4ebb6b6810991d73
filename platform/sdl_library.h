#pragma once

#include <SDL.h>

namespace platform {

// SDL's functions this program calls, from the library loaded the first time the
// controller or the sound needs it rather than with the program: SDL brings in its audio
// and video back ends, some thirty libraries that the start to the window can do without.
struct SdlLibrary {
  decltype(&::SDL_SetHint) SetHint = nullptr;
  decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&::SDL_GetError) GetError = nullptr;
  decltype(&::SDL_Delay) Delay = nullptr;
  decltype(&::SDL_GetTicks64) GetTicks64 = nullptr;

  decltype(&::SDL_JoystickEventState) JoystickEventState = nullptr;
  decltype(&::SDL_JoystickUpdate) JoystickUpdate = nullptr;
  decltype(&::SDL_NumJoysticks) NumJoysticks = nullptr;
  decltype(&::SDL_JoystickOpen) JoystickOpen = nullptr;
  decltype(&::SDL_JoystickClose) JoystickClose = nullptr;
  decltype(&::SDL_JoystickGetAttached) JoystickGetAttached = nullptr;
  decltype(&::SDL_JoystickName) JoystickName = nullptr;
  decltype(&::SDL_JoystickNumButtons) JoystickNumButtons = nullptr;
  decltype(&::SDL_JoystickGetButton) JoystickGetButton = nullptr;

  decltype(&::SDL_RWFromFile) RWFromFile = nullptr;
  decltype(&::SDL_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::SDL_FreeWAV) FreeWAV = nullptr;
  decltype(&::SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
  decltype(&::SDL_QueueAudio) QueueAudio = nullptr;
  decltype(&::SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
  decltype(&::SDL_GetQueuedAudioSize) GetQueuedAudioSize = nullptr;
  decltype(&::SDL_ClearQueuedAudio) ClearQueuedAudio = nullptr;
  decltype(&::SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
};

// The loaded library, or null (after saying why on stderr) when SDL cannot be loaded: then
// there is no controller and no sound, as on a machine without them.
const SdlLibrary* sdlLibrary();

}  // namespace platform
