#pragma once

// The real main window over the real SDL controller, against one of SDL's virtual
// joysticks, on the real clock: what the benches of the whole window measure on.

#include <SDL.h>

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include "bench/unused_services.h"
#include "mainwindow/PochiponSwMain.h"
#include "platform/sdl_controller.h"

// Runs the event loop for a while, as the program's own loop would: asleep between events.
inline void processEventsFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

// One of SDL's virtual joysticks with eight buttons, plugged in for the bench's life.
class SwitchBox {
 public:
  SwitchBox() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_ARCADE_PAD;
    desc.nbuttons = 8;
    desc.name = "switch box";
    handle_ = SDL_JoystickOpen(SDL_JoystickAttachVirtualEx(&desc));
  }
  ~SwitchBox() { SDL_JoystickClose(handle_); }
  void set(bool pressed) {
    SDL_JoystickSetVirtualButton(handle_, 0, pressed ? SDL_PRESSED : SDL_RELEASED);
  }

 private:
  SDL_Joystick* handle_ = nullptr;
};

// The real window with the real controller against the virtual switch box, on the real
// clock; its reads may go through a controller that watches them.
struct BenchWindow {
  BenchWindow()
      : BenchWindow([](platform::Controller& sdl) -> platform::Controller& { return sdl; }) {}
  template <typename Reads>
  explicit BenchWindow(Reads reads)
      : window(platform::Services{reads(controller), unused, unused, unused, unused},
               folder.path() + QLatin1Char('/')) {
    // Press reaction without filters, polling every 10 ms, as the defaults do not have it.
    window.TebureChkBox.setChecked(false);
    window.HanasenaiChkBox.setChecked(false);
    window.OshiteHannouRadioButton.setChecked(true);
    window.show();
    processEventsFor(500);
  }

  struct Sdl {
    Sdl() {
      SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
      SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    }
  } sdl;
  SwitchBox box;
  platform::SdlController controller;
  Unused unused;
  // A folder of its own: no settings file from elsewhere changes what is measured.
  QTemporaryDir folder;
  TKoroSwitch window;
};
