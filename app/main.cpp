#include "app/program.h"
#include "platform/desktop_shell.h"
#include "platform/injector_choice.h"
#include "platform/real_pause.h"
#include "platform/sdl_controller.h"
#include "platform/sdl_sound.h"
#include "platform/uinput_injector.h"
#include "platform/xtest_injector.h"
#include "ui/application.h"

int main(int argc, char* argv[]) {
  app::preferX11Platform();
  const auto application = app::createApplication(argc, argv);
  app::substituteWindowsFonts();
  app::useJapaneseQtTexts();
  if (!app::claimSingleInstance()) return 0;

  platform::SdlController controller;
  platform::XTestInjector xtest;
  platform::UinputInjector virtualDevice;
  platform::InputInjector& injector = platform::chooseInjector(xtest, virtualDevice);
  platform::SdlSound sound;
  platform::RealPause pause;
  platform::DesktopShell shell([] { ui::app().showError(platform::cannotOpenPageMessage()); });
  return app::run({controller, injector, sound, pause, shell});
}
