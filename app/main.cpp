#include "app/program.h"
#include "platform/desktop_shell.h"
#include "platform/real_pause.h"
#include "platform/sdl_controller.h"
#include "platform/sdl_sound.h"
#include "platform/xtest_injector.h"

int main(int argc, char* argv[]) {
  const auto application = app::createApplication(argc, argv);
  app::substituteWindowsFonts();
  app::useJapaneseQtTexts();
  if (!app::claimSingleInstance()) return 0;

  platform::SdlController controller;
  platform::XTestInjector injector;
  platform::SdlSound sound;
  platform::RealPause pause;
  platform::DesktopShell shell;
  return app::run({controller, injector, sound, pause, shell});
}
