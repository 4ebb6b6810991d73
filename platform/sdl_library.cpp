#include "platform/sdl_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <memory>

namespace platform {

namespace {

constexpr const char* kSdlSoname = "libSDL2-2.0.so.0";

class Resolver {
 public:
  explicit Resolver(void* handle) : handle_(handle) {}

  template <typename Function>
  void operator()(Function& function, const char* name) {
    function = reinterpret_cast<Function>(dlsym(handle_, name));
    if (!function) {
      std::fprintf(stderr, "SDL: %s missing from %s\n", name, kSdlSoname);
      complete_ = false;
    }
  }
  bool complete() const { return complete_; }

 private:
  void* handle_;
  bool complete_ = true;
};

std::unique_ptr<SdlLibrary> load() {
  // Never closed: SDL keeps threads and handlers of its own until the program ends.
  void* handle = dlopen(kSdlSoname, RTLD_LAZY | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "SDL: %s\n", dlerror());
    return nullptr;
  }
  auto sdl = std::make_unique<SdlLibrary>();
  Resolver resolve(handle);
  resolve(sdl->SetHint, "SDL_SetHint");
  resolve(sdl->InitSubSystem, "SDL_InitSubSystem");
  resolve(sdl->QuitSubSystem, "SDL_QuitSubSystem");
  resolve(sdl->GetError, "SDL_GetError");
  resolve(sdl->Delay, "SDL_Delay");
  resolve(sdl->GetTicks64, "SDL_GetTicks64");
  resolve(sdl->JoystickEventState, "SDL_JoystickEventState");
  resolve(sdl->JoystickUpdate, "SDL_JoystickUpdate");
  resolve(sdl->NumJoysticks, "SDL_NumJoysticks");
  resolve(sdl->JoystickOpen, "SDL_JoystickOpen");
  resolve(sdl->JoystickClose, "SDL_JoystickClose");
  resolve(sdl->JoystickGetAttached, "SDL_JoystickGetAttached");
  resolve(sdl->JoystickName, "SDL_JoystickName");
  resolve(sdl->JoystickNumButtons, "SDL_JoystickNumButtons");
  resolve(sdl->JoystickGetButton, "SDL_JoystickGetButton");
  resolve(sdl->RWFromFile, "SDL_RWFromFile");
  resolve(sdl->LoadWAV_RW, "SDL_LoadWAV_RW");
  resolve(sdl->FreeWAV, "SDL_FreeWAV");
  resolve(sdl->OpenAudioDevice, "SDL_OpenAudioDevice");
  resolve(sdl->QueueAudio, "SDL_QueueAudio");
  resolve(sdl->PauseAudioDevice, "SDL_PauseAudioDevice");
  resolve(sdl->GetQueuedAudioSize, "SDL_GetQueuedAudioSize");
  resolve(sdl->ClearQueuedAudio, "SDL_ClearQueuedAudio");
  resolve(sdl->CloseAudioDevice, "SDL_CloseAudioDevice");
  if (!resolve.complete()) return nullptr;
  return sdl;
}

}  // namespace

const SdlLibrary* sdlLibrary() {
  static const std::unique_ptr<SdlLibrary> library = load();
  return library.get();
}

}  // namespace platform
