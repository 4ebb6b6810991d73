// The test reader's period on the real clock, reading SDL's virtual joystick as the tester
// reads a controller: the time between reads (median, 99th percentile, longest). Then what
// a trial's bookkeeping costs: the trial logic alone over the reads of whole tests.
#include <SDL.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/sdl_controller.h"
#include "trials/test_reader.h"
#include "trials/trial_run.h"
#include "ui/clock.h"

namespace {

using Clock = std::chrono::steady_clock;

// Registers an eight-button virtual joystick with SDL and opens it as device 0, so the reader has
// a controller to poll without hardware; any failure ends the process.
void attachVirtualSwitchBox() {
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) std::exit(1);
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_ARCADE_PAD;
  desc.nbuttons = 8;
  desc.name = "Bench Switch Box";
  if (SDL_JoystickAttachVirtualEx(&desc) < 0 || !SDL_JoystickOpen(0)) {
    std::fprintf(stderr, "virtual joystick: %s\n", SDL_GetError());
    std::exit(1);
  }
}

// Nearest rank on a sorted copy, clamped to the last value: 1001 gaps at p = 0.99 give index 990.
// Expects at least one value.
double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5))];
}

void readerPeriod(int seconds) {
  attachVirtualSwitchBox();
  platform::SdlController controller;
  trials::TestReader reader(controller, ui::realClock(), 1);
  std::vector<Clock::time_point> reads;
  // Room for 1100 reads a second, so pushes during the timed run do not reallocate.
  reads.reserve(std::size_t(seconds) * 1100);
  reader.start([&](bool, std::int64_t) { reads.push_back(Clock::now()); }, [] {});
  QElapsedTimer elapsed;
  elapsed.start();
  // Keeps the event loop turning, waiting at most 50 ms at a time, so the reader goes on reading
  // until the seconds are up.
  while (elapsed.elapsed() < seconds * 1000)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  reader.stop();
  std::vector<double> gaps;
  // n reads give n - 1 gaps between consecutive reads.
  for (std::size_t n = 1; n < reads.size(); ++n)
    gaps.push_back(std::chrono::duration<double, std::milli>(reads[n] - reads[n - 1]).count());
  std::printf(
      "test reader: %zu reads in %d s; between reads median %.3f ms, p99 %.3f ms, longest %.3f "
      "ms\n",
      reads.size(), seconds, percentile(gaps, 0.5), percentile(gaps, 0.99),
      *std::max_element(gaps.begin(), gaps.end()));
}

// Whole 10-trial activation tests on made-up reads, one a millisecond: a 3 s wait, an
// answer 250 ms after the prompt held for 100 ms.
void bookkeeping(int tests) {
  std::int64_t reads = 0;
  int trialsDone = 0;
  const auto start = Clock::now();
  for (int t = 0; t < tests; ++t) {
    // Each test gets its own clock from 0 and a fresh run, whose wait function always answers 3000
    // ms.
    std::int64_t now = 0, promptAt = -1;
    bool finished = false;
    trials::TrialRun::Hooks hooks;
    hooks.showPrompt = [&](bool shown) { promptAt = shown ? now : -1; };
    hooks.trialDone = [&](const results::Trial&) { ++trialsDone; };
    hooks.finished = [&] { finished = true; };
    trials::TrialRun run(
        {}, hooks, [](std::int64_t, std::int64_t) { return 3000; }, [&] { return now; });
    run.start();
    std::int64_t answerFrom = -1;
    while (!finished) {
      ++now;
      // The first read that sees the prompt schedules the answer 250 ms after it.
      if (promptAt >= 0 && answerFrom < 0) answerFrom = promptAt + 250;
      // Held for 100 reads: a prompt at 3001 gives a press from 3251 through 3350.
      const bool pressed = answerFrom >= 0 && now >= answerFrom && now < answerFrom + 100;
      // Cleared after the hold, so the next prompt schedules a new answer.
      if (answerFrom >= 0 && now >= answerFrom + 100) answerFrom = -1;
      run.onRead(pressed, now);
      ++reads;
    }
  }
  // One time over all tests, divided by reads and by trials for the per-read and per-trial costs.
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  std::printf("bookkeeping: %d tests, %d trials, %lld reads; %.1f ns a read, %.2f µs a trial\n",
              tests, trialsDone, static_cast<long long>(reads), ns / double(reads),
              ns / 1000.0 / trialsDone);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  readerPeriod(seconds);
  bookkeeping(200);
  return 0;
}
