// Cost of one controller read against SDL's virtual joystick, and of one step of the
// tremor filter's hold test, which is 40000 reads back to back.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "platform/sdl_controller.h"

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

}  // namespace

BENCHMARK_MAIN();
