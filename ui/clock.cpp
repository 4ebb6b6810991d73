#include "ui/clock.h"

#include <QElapsedTimer>
#include <QTimer>
#include <map>

#include "ui/timer.h"

namespace ui {

namespace {

// One precise QTimer per running timer; a cancelled one is stopped and let go, never
// deleted inside its own tick.
class RealClock final : public ClockService {
 public:
  RealClock() { started_.start(); }

  void schedule(Timer& timer, int intervalMs) override {
    QTimer*& qtimer = timers_[&timer];
    if (!qtimer) {
      qtimer = new QTimer;
      qtimer->setTimerType(Qt::PreciseTimer);
      QObject::connect(qtimer, &QTimer::timeout, qtimer, [&timer] { timer.tick(); });
    }
    qtimer->start(intervalMs);
  }

  void cancel(Timer& timer) override {
    const auto found = timers_.find(&timer);
    if (found == timers_.end())
      return;
    found->second->stop();
    found->second->deleteLater();
    timers_.erase(found);
  }

  std::int64_t nowMs() const override { return started_.elapsed(); }

 private:
  QElapsedTimer started_;
  std::map<Timer*, QTimer*> timers_;
};

}  // namespace

ClockService& realClock() {
  static RealClock clock;
  return clock;
}

}  // namespace ui
