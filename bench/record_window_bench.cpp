// What the record window costs the poll it measures, on the real main window, the real SDL
// controller and one of SDL's virtual joysticks pressed from a thread of its own, which
// also hands the record each change with its CLOCK_MONOTONIC time, as the device's reader
// does.
//
//   record_window_bench ticks [seconds]          tick-to-tick of the 10 ms poll with presses
//                                                at 5 Hz: the window never opened, then open
//   record_window_bench refresh                  one refresh of the page after a new press,
//                                                and the painting of what it changed, with
//                                                10 and with 65 536 presses
//   record_window_bench presses-80hz [seconds]   the share of presses at 80 Hz the tester
//                                                read: the window never opened, then open
//
// Needs an X display (or QT_QPA_PLATFORM=offscreen).

#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_window.h"
#include "platform/button_events.h"
#include "record/switch_record.h"
#include "recordwindow/record_window.h"
#include "recordwindow/use_page.h"

using namespace Qt::Literals::StringLiterals;

namespace {

std::int64_t monotonicUs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return std::int64_t{t.tv_sec} * 1000000 + t.tv_nsec / 1000;
}

void sleepUntilUs(std::int64_t us) {
  const timespec t{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000};
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr);
}

double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * double(values.size() - 1) + 0.5)];
}

void report(const char* what, const std::vector<double>& ms) {
  std::printf("%s: n=%zu median=%.2f ms p99=%.2f ms max=%.2f ms\n", what, ms.size(),
              percentile(ms, 0.5), percentile(ms, 0.99),
              ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()));
}

// The controller, noting when each read was made: at the idle poll, one read per tick.
class TimedReads final : public platform::Controller {
 public:
  explicit TimedReads(platform::Controller& inner) : inner_(inner) { readsUs.reserve(1 << 20); }
  bool read(platform::JoyInfoEx& info) override {
    readsUs.push_back(monotonicUs());
    return inner_.read(info);
  }
  std::vector<std::int64_t> readsUs;

 private:
  platform::Controller& inner_;
};

// Button changes from the presser's thread, handed over on the GUI thread.
class ThreadEvents final : public platform::ButtonEvents {
 public:
  void push(platform::ButtonChange change) {
    {
      const std::lock_guard lock(mutex_);
      queued_.push_back(change);
    }
    QMetaObject::invokeMethod(qApp, [this] { deliverPending(); }, Qt::QueuedConnection);
  }
  void deliverPending() override {
    std::vector<platform::ButtonChange> now;
    {
      const std::lock_guard lock(mutex_);
      now.swap(queued_);
    }
    for (const auto& change : now)
      if (listener_) listener_(change);
  }
  int addListener(Listener listener) override {
    listener_ = std::move(listener);
    return 1;
  }
  void removeListener(int) override { listener_ = nullptr; }
  bool deviceTimed() const override { return true; }

 private:
  std::mutex mutex_;
  std::vector<platform::ButtonChange> queued_;
  Listener listener_;
};

// Presses switch 1 at a steady rate until stopped, telling each change as the device would.
class Presser {
 public:
  Presser(SwitchBox& box, ThreadEvents& events, int holdUs, int periodUs)
      : thread_([this, &box, &events, holdUs, periodUs] {
          std::int64_t next = monotonicUs() + periodUs;
          while (!stop_) {
            sleepUntilUs(next);
            box.set(true);
            events.push({0, true, monotonicUs()});
            sleepUntilUs(next + holdUs);
            box.set(false);
            events.push({0, false, monotonicUs()});
            next += periodUs;
          }
        }) {}
  ~Presser() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct Bench {
  Bench()
      : window([this](platform::Controller& sdl) -> platform::Controller& {
          reads = std::make_unique<TimedReads>(sdl);
          return *reads;
        }) {
    record.listenTo(events);
    window.window.observeSwitches(record);
  }
  void openRecordWindow() {
    recordWindow = std::make_unique<recordwindow::RecordWindow>(
        host::Context{.record = record,
                      .settingsInForce = [this] { return window.window.reactionSettings(); },
                      .dataFolder = folder.path() + u"/"_s,
                      .mainWindow = window.window.widget()});
    recordWindow->show();
  }
  // Tick-to-tick times of the reads since `from`.
  std::vector<double> ticksSince(std::size_t from) const {
    std::vector<double> ms;
    for (std::size_t i = from + 1; i < reads->readsUs.size(); ++i)
      ms.push_back(double(reads->readsUs[i] - reads->readsUs[i - 1]) / 1000);
    return ms;
  }

  ThreadEvents events;
  record::SwitchRecord record;
  std::unique_ptr<TimedReads> reads;
  BenchWindow window;
  QTemporaryDir folder;
  std::unique_ptr<recordwindow::RecordWindow> recordWindow;
};

void reportTicks(const char* what, const std::vector<double>& ms) {
  report(what, ms);
  const auto late = std::count_if(ms.begin(), ms.end(), [](double t) { return t > 12; });
  std::printf("  ticks over 12 ms: %.2f %%\n", 100.0 * double(late) / double(ms.size()));
}

int ticks(int seconds) {
  Bench bench;
  Presser presser(bench.window.box, bench.events, 80000, 200000);
  processEventsFor(1000);
  std::size_t from = bench.reads->readsUs.size();
  processEventsFor(seconds * 1000);
  reportTicks("window never opened, tick to tick", bench.ticksSince(from));
  bench.openRecordWindow();
  processEventsFor(1000);
  from = bench.reads->readsUs.size();
  processEventsFor(seconds * 1000);
  reportTicks("window open, tick to tick", bench.ticksSince(from));
  return 0;
}

// The share of the presses since a number that the tester read.
double shareRead(const record::SwitchRecord& record, std::uint64_t from, std::uint64_t& count) {
  std::uint64_t read = 0;
  count = 0;
  for (std::uint64_t n = from; n < record.presses().nextNumber(); ++n)
    if (const record::Press* press = record.presses().find(n); press && press->up) {
      ++count;
      read += press->seen;
    }
  return count ? 100.0 * double(read) / double(count) : 0;
}

int presses80Hz(int seconds) {
  Bench bench;
  std::uint64_t count = 0;
  {
    Presser presser(bench.window.box, bench.events, 7000, 12500);
    const std::uint64_t from = bench.record.presses().nextNumber();
    processEventsFor(seconds * 1000);
    const double share = shareRead(bench.record, from, count);
    std::printf("window never opened: %.1f %% of %llu presses read\n", share,
                static_cast<unsigned long long>(count));
  }
  bench.openRecordWindow();
  processEventsFor(1000);
  {
    Presser presser(bench.window.box, bench.events, 7000, 12500);
    const std::uint64_t from = bench.record.presses().nextNumber();
    processEventsFor(seconds * 1000);
    const double share = shareRead(bench.record, from, count);
    std::printf("window open: %.1f %% of %llu presses read\n", share,
                static_cast<unsigned long long>(count));
  }
  return 0;
}

// Fills a record with presses of switch 1 to 3 through the engine's notes, on a clock of its
// own, so that a full record takes no time to make.
struct FilledRecord {
  void add(std::size_t presses) {
    for (std::size_t i = 0; i < presses; ++i) {
      const int index = int(i % 3);
      record.switchesChanged(1 << index, {});
      now += std::chrono::milliseconds(5);
      record.panelLit(index);
      now += std::chrono::milliseconds(40 + int(i % 200));
      record.switchesChanged(0, {});
      now += std::chrono::milliseconds(300);
    }
  }
  record::Timestamp now = std::chrono::hours(1);
  record::SwitchRecord record{[this] { return now; }};
};

int refresh() {
  for (const std::size_t presses : {std::size_t{10}, record::SwitchRecord::kKeptPresses}) {
    FilledRecord filled;
    filled.add(presses);
    QTemporaryDir folder;
    recordwindow::RecordWindow window(
        host::Context{.record = filled.record,
                      .settingsInForce = [] { return engine::ReactionSettings(); },
                      .dataFolder = folder.path() + u"/"_s});
    window.show();
    processEventsFor(500);
    auto* page = window.findChild<recordwindow::UsePage*>();
    std::vector<double> refreshMs, paintMs;
    for (int i = 0; i < 50; ++i) {
      filled.add(1);
      QElapsedTimer clock;
      clock.start();
      page->refresh();
      refreshMs.push_back(double(clock.nsecsElapsed()) / 1e6);
      clock.restart();
      QCoreApplication::processEvents();
      paintMs.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("== %zu presses in the record\n", presses);
    report("refresh after a new press", refreshMs);
    report("painting what changed", paintMs);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const std::string mode = argc > 1 ? argv[1] : "";
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 20;
  if (mode == "ticks") return ticks(seconds);
  if (mode == "refresh") return refresh();
  if (mode == "presses-80hz") return presses80Hz(seconds);
  std::fprintf(stderr, "usage: %s ticks|refresh|presses-80hz [seconds]\n", argv[0]);
  return 2;
}
