// Cost of one controller read against SDL's virtual joystick, of the engine's read with
// the record of switch use listening, and of one step of the tremor filter's hold test,
// which is 40000 reads back to back.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "bench/unused_services.h"
#include "engine/switch_engine.h"
#include "mainwindow/PochiponSwMain.h"
#include "platform/sdl_controller.h"
#include "record/switch_record.h"

namespace {

constexpr int kReadsPerTremorStep = 40000;

// A plugged-in virtual joystick with button 1 held, for the life of the benchmark.
class HeldSwitch {
 public:
  HeldSwitch() {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) fail("init");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_ARCADE_PAD;
    desc.nbuttons = 8;
    desc.name = "Bench Switch Box";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) fail("attach");
    joystick_ = SDL_JoystickOpen(index);
    if (!joystick_) fail("open");
    SDL_JoystickSetVirtualButton(joystick_, 0, SDL_PRESSED);
  }

 private:
  [[noreturn]] static void fail(const char* what) {
    std::fprintf(stderr, "virtual joystick %s failed: %s\n", what, SDL_GetError());
    std::exit(1);
  }
  SDL_Joystick* joystick_ = nullptr;
};

HeldSwitch& heldSwitch() {
  static HeldSwitch instance;
  return instance;
}

platform::JoyInfoEx freshRecord() {
  platform::JoyInfoEx info{};
  info.dwSize = sizeof info;
  info.dwFlags = platform::JOY_RETURNX | platform::JOY_RETURNY | platform::JOY_RETURNBUTTONS;
  return info;
}

void BM_ControllerRead(benchmark::State& state) {
  heldSwitch();
  platform::SdlController controller;
  platform::JoyInfoEx info = freshRecord();
  for (auto _ : state) {
    benchmark::DoNotOptimize(controller.read(info));
    benchmark::DoNotOptimize(info.dwButtons);
  }
  if (info.dwButtons != 1) state.SkipWithError("button 1 was not seen");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ControllerRead)->UseRealTime();

void BM_TremorStep40000Reads(benchmark::State& state) {
  heldSwitch();
  platform::SdlController controller;
  platform::JoyInfoEx info = freshRecord();
  for (auto _ : state) {
    for (int i = 0; i < kReadsPerTremorStep; ++i) {
      benchmark::DoNotOptimize(controller.read(info));
    }
  }
  state.SetItemsProcessed(state.iterations() * kReadsPerTremorStep);
}
BENCHMARK(BM_TremorStep40000Reads)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine over the controls of a real main window, as the window runs it, with the
// record the program keeps listening.
struct EngineOnWindow {
  EngineOnWindow() { engine.setObserver(record); }

  platform::SdlController controller;
  Unused unused;
  platform::Services services{controller, unused, unused, unused, unused};
  // A folder of its own: no settings file from elsewhere changes what is measured.
  QTemporaryDir folder;
  TKoroSwitch window{services, folder.path() + QLatin1Char('/')};
  record::SwitchRecord record;
  engine::SwitchEngine engine{window.SwitchState, window.engineControls(), services, QString()};
};

// The read of the tick, the wait loops and the hold test: the controller's read and the
// compare with the switch word before, switch 1 held all along.
void BM_EngineRead(benchmark::State& state) {
  heldSwitch();
  EngineOnWindow on;
  for (auto _ : state) {
    on.engine.ReadSwitches();
    benchmark::DoNotOptimize(on.window.SwitchState.JoyInfo.dwButtons);
  }
  if (on.engine.switchWord() != 1) state.SkipWithError("switch 1 was not seen");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EngineRead)->UseRealTime();

}  // namespace

// The main window's controls need an application object; no display is needed.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
