#include "platform/injector_choice.h"

#include <cstdlib>
#include <string_view>

namespace platform {

bool waylandSession() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  const char* sessionType = std::getenv("XDG_SESSION_TYPE");
  return (display && *display) || (sessionType && std::string_view(sessionType) == "wayland");
}

InputInjector& chooseInjector(XTestInjector& xtest, InputInjector& virtualDevice) {
  if (waylandSession() || !xtest.available()) return virtualDevice;
  return xtest;
}

}  // namespace platform
