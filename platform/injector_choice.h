#pragma once

#include "platform/input_injector.h"
#include "platform/xtest_injector.h"

namespace platform {

// A Wayland session: WAYLAND_DISPLAY is set, or XDG_SESSION_TYPE says "wayland".
bool waylandSession();

// Under a Wayland compositor XTest reaches only the programs that run under XWayland,
// so there, and wherever the display lacks XTest, the kernel's virtual device sends the
// input; XTest everywhere else.
InputInjector& chooseInjector(XTestInjector& xtest, InputInjector& virtualDevice);

}  // namespace platform
