#pragma once

#include <cstdint>

namespace platform {

// Starts one SDL subsystem (SDL_INIT_JOYSTICK, SDL_INIT_AUDIO) for this program; true if
// it runs, false also when SDL cannot be loaded. SDL is kept from taking over SIGINT and
// SIGTERM, which would turn them into quit events that nobody reads and leave the program
// deaf to a session's end.
bool startSdlSubsystem(std::uint32_t flags);

}  // namespace platform
