#pragma once

namespace platform {

// Switches are wired to the controller's buttons 1 to 8; the buttons above are not read.
inline constexpr int kSwitchCount = 8;

}  // namespace platform
