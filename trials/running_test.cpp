/*
 * Runs one test by choosing a reader and feeding its reads into a TrialRun. The device-timed
 * reader is used when the button events carry device times, the 1 ms poller otherwise. The main
 * window hold is released through end() on finish, stop, controller loss or destruction.
 */
#include "trials/running_test.h"

#include <QRandomGenerator>

#include "platform/button_events.h"
#include "ui/clock.h"

namespace trials {

std::int64_t randomWait(std::int64_t lowest, std::int64_t highest) {
  return QRandomGenerator::global()->bounded(qint64(lowest), qint64(highest) + 1);
}

namespace {

// The main window is let go before the page hears that the test has finished.
TrialRun::Hooks endingFirst(TrialRun::Hooks hooks, std::function<void()> end) {
  // end() runs before the page's hook, so reading has stopped and the window is released by the
  // time the page reacts.
  hooks.finished = [end = std::move(end), finished = std::move(hooks.finished)] {
    end();
    if (finished) finished();
  };
  return hooks;
}

}  // namespace

// The Now handed to the run follows the chosen reader, so prompt times and read times come from
// one clock; otherwise sincePrompt would compare two clocks.
RunningTest::RunningTest(platform::Controller& controller, platform::ButtonEvents* buttonEvents,
                         ui::ClockService& clock, int switchNumber, TrialPlan plan,
                         std::unique_ptr<host::MainWindowHold> mainWindowHold,
                         TrialRun::Hooks hooks, TrialRun::Random random)
    : mainWindowHold_(std::move(mainWindowHold)),
      device_(buttonEvents && buttonEvents->deviceTimed()
                  ? std::make_unique<DeviceReader>(*buttonEvents, controller, clock, switchNumber)
                  : nullptr),
      reader_(device_ ? nullptr : std::make_unique<TestReader>(controller, clock, switchNumber)),
      controllerLost_(hooks.controllerLost),
      run_(plan, endingFirst(std::move(hooks), [this] { end(); }), std::move(random),
           [this, &clock] { return device_ ? device_->nowMs() : clock.nowMs(); }) {
  run_.start();
  const auto onRead = [this](bool pressed, std::int64_t atMs) { run_.onRead(pressed, atMs); };
  // Stopping the run first drops its trials and the prompt before the page hears of the loss.
  const auto onLost = [this] {
    run_.stop();
    end();
    if (controllerLost_) controllerLost_();
  };
  if (device_)
    device_->start(onRead, [this] { return run_.dueMs(); }, onLost);
  else
    reader_->start(onRead, onLost);
}

RunningTest::~RunningTest() { stop(); }

void RunningTest::stop() {
  if (!running()) return;
  run_.stop();
  end();
}

void RunningTest::end() {
  if (device_)
    device_->stop();
  else
    reader_->stop();
  mainWindowHold_.reset();
}

}  // namespace trials
