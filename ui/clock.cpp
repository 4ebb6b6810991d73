#include "ui/clock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimerEvent>
#include <map>

#include "ui/timer.h"

namespace ui {

namespace {

// Every running timer is one precise Qt timer of this object, whose event goes straight
// to the tick: no QTimer and no signal in between, which a 10 ms poll pays for each time.
// A timer cancelled or started anew during its own tick is just forgotten under its old id.
class RealClock final : public QObject, public ClockService {
 public:
  RealClock() { started_.start(); }

  void schedule(Timer& timer, int intervalMs) override {
    cancel(timer);
    const int id = startTimer(intervalMs, Qt::PreciseTimer);
    if (id == 0) return;
    timers_[id] = &timer;
    ids_[&timer] = id;
  }

  void cancel(Timer& timer) override {
    const auto found = ids_.find(&timer);
    if (found == ids_.end()) return;
    killTimer(found->second);
    timers_.erase(found->second);
    ids_.erase(found);
  }

  std::int64_t nowMs() const override { return started_.elapsed(); }

 protected:
  void timerEvent(QTimerEvent* event) override {
    const auto found = timers_.find(event->timerId());
    if (found != timers_.end()) found->second->tick();
  }

 private:
  QElapsedTimer started_;
  std::map<int, Timer*> timers_;
  std::map<Timer*, int> ids_;
};

}  // namespace

ClockService& realClock() {
  static RealClock clock;
  return clock;
}

}  // namespace ui
