#pragma once

namespace platform {

// Returns once the display server has taken in everything drawn so far: a prompt painted
// and flushed is then on its way to the screen, not waiting in a buffer of ours. Off X11
// it returns at once.
void syncWithDisplay();

}  // namespace platform
