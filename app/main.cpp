/*
 * Starts the tester in a fixed order: the platform choice before the application object exists,
 * then fonts, Japanese Qt texts and the single-instance claim, and only then the platform objects,
 * which live on main's stack until app::run returns. A second copy ends with 0 after its refusal
 * is shown.
 */
#include "app/program.h"
#include "platform/desktop_shell.h"
#include "platform/evdev_button_events.h"
#include "platform/injector_choice.h"
#include "platform/real_pause.h"
#include "platform/sdl_controller.h"
#include "platform/sdl_sound.h"
#include "platform/uinput_injector.h"
#include "platform/xtest_injector.h"
#include "ui/application.h"
#include "ui/designed_fonts.h"

int main(int argc, char* argv[]) {
  app::preferX11Platform();
  const auto application = app::createApplication(argc, argv);
  ui::substituteDesignedFonts();
  app::useJapaneseQtTexts();
  if (!app::claimSingleInstance()) return 0;

  platform::EvdevButtonEvents buttonEvents;
  platform::SdlController controller;
  // Whenever the controller reports a device change, the timed button events follow that device's
  // node.
  controller.onDeviceChanged(
      [&buttonEvents](const std::string& node) { buttonEvents.follow(node); });
  platform::XTestInjector xtest;
  platform::UinputInjector virtualDevice;
  platform::InputInjector& injector = platform::chooseInjector(xtest, virtualDevice);
  platform::SdlSound sound;
  platform::RealPause pause;
  platform::DesktopShell shell([] { ui::app().showError(platform::cannotOpenPageMessage()); });
  return app::run({controller, injector, sound, pause, shell}, buttonEvents);
}
