#include "platform/sdl_subsystem.h"

#include "platform/sdl_library.h"

namespace platform {

bool startSdlSubsystem(std::uint32_t flags) {
  const SdlLibrary* sdl = sdlLibrary();
  if (!sdl) return false;
  sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  return sdl->InitSubSystem(flags) == 0;
}

}  // namespace platform
