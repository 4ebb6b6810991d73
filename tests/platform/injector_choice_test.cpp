// Which injector the program takes, on a display with XTest unless a case takes it away.

#include "platform/injector_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/uinput_injector.h"
#include "tests/support/scoped_env.h"

namespace {

using Env = std::optional<std::string>;

TEST(InjectorChoice, WaylandSessionsAndDisplaysWithoutXTestGetTheVirtualDevice) {
  struct Case {
    Env waylandDisplay;
    Env sessionType;
    bool virtualDevice;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, false},
      {std::nullopt, "x11", false},
      {"", "tty", false},
      {"wayland-0", std::nullopt, true},
      {"wayland-0", "x11", true},
      {std::nullopt, "wayland", true},
      {"", "wayland", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("WAYLAND_DISPLAY=" + c.waylandDisplay.value_or("(unset)") +
                 " XDG_SESSION_TYPE=" + c.sessionType.value_or("(unset)"));
    ScopedEnv display("WAYLAND_DISPLAY", c.waylandDisplay);
    ScopedEnv session("XDG_SESSION_TYPE", c.sessionType);
    platform::XTestInjector xtest;
    platform::UinputInjector virtualDevice;
    EXPECT_EQ(platform::waylandSession(), c.virtualDevice);
    platform::InputInjector* chosen = &platform::chooseInjector(xtest, virtualDevice);
    EXPECT_EQ(chosen, c.virtualDevice ? static_cast<platform::InputInjector*>(&virtualDevice)
                                      : static_cast<platform::InputInjector*>(&xtest));
  }
}

TEST(InjectorChoice, AnX11SessionWithoutXTestGetsTheVirtualDevice) {
  ScopedEnv display("WAYLAND_DISPLAY", std::nullopt);
  ScopedEnv session("XDG_SESSION_TYPE", "x11");
  ScopedEnv noDisplay("DISPLAY", std::nullopt);
  platform::XTestInjector xtest;
  platform::UinputInjector virtualDevice;
  EXPECT_EQ(&platform::chooseInjector(xtest, virtualDevice), &virtualDevice);
}

}  // namespace
