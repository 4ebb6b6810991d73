#include "trials/running_test.h"

#include <QRandomGenerator>

#include "ui/clock.h"

namespace trials {

std::int64_t randomWait(std::int64_t lowest, std::int64_t highest) {
  return QRandomGenerator::global()->bounded(qint64(lowest), qint64(highest) + 1);
}

namespace {

// The main window is let go before the page hears that the test has finished.
TrialRun::Hooks endingFirst(TrialRun::Hooks hooks, std::function<void()> end) {
  hooks.finished = [end = std::move(end), finished = std::move(hooks.finished)] {
    end();
    if (finished) finished();
  };
  return hooks;
}

}  // namespace

RunningTest::RunningTest(platform::Controller& controller, ui::ClockService& clock,
                         int switchNumber, TrialPlan plan,
                         std::unique_ptr<host::MainWindowHold> mainWindowHold,
                         TrialRun::Hooks hooks, TrialRun::Random random)
    : mainWindowHold_(std::move(mainWindowHold)),
      reader_(controller, clock, switchNumber),
      controllerLost_(hooks.controllerLost),
      run_(plan, endingFirst(std::move(hooks), [this] { end(); }), std::move(random),
           [&clock] { return clock.nowMs(); }) {
  run_.start();
  reader_.start([this](bool pressed, std::int64_t atMs) { run_.onRead(pressed, atMs); },
                [this] {
                  run_.stop();
                  end();
                  if (controllerLost_) controllerLost_();
                });
}

RunningTest::~RunningTest() { stop(); }

void RunningTest::stop() {
  if (!running()) return;
  run_.stop();
  end();
}

void RunningTest::end() {
  reader_.stop();
  mainWindowHold_.reset();
}

}  // namespace trials
