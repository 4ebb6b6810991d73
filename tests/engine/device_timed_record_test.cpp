// The record fed by the device's own events beside the engine's reads, in each mode, on the
// virtual clock: every press keeps the device's times, what the engine made of it, or that
// the engine never read it.

#include <gmock/gmock.h>

#include <cstdio>

#include "record/press_csv.h"
#include "record/switch_record.h"
#include "tests/engine/engine_on_window.h"
#include "tests/support/fakes/queued_button_events.h"

namespace engine_test {
namespace {

using ::testing::ElementsAreArray;

// A press as the device reports it: its buttons (from 1) go down and up together, at times
// in milliseconds on the virtual clock, to the microsecond.
struct DevicePress {
  std::vector<int> buttons;
  double downMs;
  double upMs;
};

struct DeviceCase {
  const char* name;
  Mode mode;
  std::uint8_t eventKey;  // 0: no event mode
  // What the engine's reads give; for modes that only read at ticks, the device's presses
  // as the clock reaches them.
  fakes::ScriptedController::Script script;
  std::vector<DevicePress> device;
  std::int64_t runUntilMs;
  // "switches down-up outcome", times in ms from the record's start.
  std::vector<std::string> presses;
};

std::int64_t microseconds(double ms) { return static_cast<std::int64_t>(ms * 1000 + 0.5); }

// The word a read at a time sees: the state the device's events up to then left.
fakes::ScriptedController::Script readByTime(std::vector<DevicePress> presses) {
  return [presses](std::int64_t, std::int64_t nowMs) -> fakes::Reading {
    std::uint32_t word = 0;
    for (const DevicePress& p : presses)
      if (p.downMs <= double(nowMs) && double(nowMs) < p.upMs)
        for (int b : p.buttons) word |= 1u << (b - 1);
    return word;
  };
}

std::string described(const record::Press& p, record::Timestamp start) {
  const auto ms = [start](record::Timestamp t) {
    return std::chrono::duration<double, std::milli>(t - start).count();
  };
  char text[96];
  std::snprintf(text, sizeof text, "%s %.3f-%.3f ", record::switchesText(p.switches).c_str(),
                ms(p.down), p.up ? ms(*p.up) : -1.0);
  return text + record::outcomeText(p.outcome());
}

class DeviceTimedRecord : public EngineTest, public ::testing::WithParamInterface<DeviceCase> {
 protected:
  DeviceTimedRecord() {
    record.listenTo(events);
    window.observeSwitches(record);
  }
  void queue(const std::vector<DevicePress>& presses) {
    // The device's events in the order it reports them.
    std::vector<platform::ButtonChange> changes;
    for (const DevicePress& p : presses)
      for (int b : p.buttons) {
        changes.push_back({b - 1, true, microseconds(p.downMs)});
        changes.push_back({b - 1, false, microseconds(p.upMs)});
      }
    std::stable_sort(changes.begin(), changes.end(),
                     [](const auto& a, const auto& b) { return a.atUs < b.atUs; });
    for (const auto& change : changes) events.push(change);
  }
  std::vector<std::string> kept() {
    events.deliverPending();
    std::vector<std::string> lines;
    for (const auto part : record.presses().inOrder())
      for (const record::Press& p : part) lines.push_back(described(p, record.started()));
    return lines;
  }

  fakes::QueuedButtonEvents events;
  record::SwitchRecord record{[this] { return std::chrono::milliseconds(clock.nowMs()); }};
};

TEST_P(DeviceTimedRecord, KeepsTheDevicesTimesAndWhatTheEngineMadeOfEachPress) {
  const DeviceCase& c = GetParam();
  choose(c.mode);
  if (c.eventKey != 0) startEventMode(c.eventKey);
  fake->controller.setScript(c.script ? c.script : readByTime(c.device));
  queue(c.device);
  runUntil(c.runUntilMs);
  EXPECT_THAT(kept(), ElementsAreArray(c.presses));
  for (const auto part : record.presses().inOrder())
    for (const record::Press& p : part) EXPECT_EQ(p.timing, record::Timing::Device);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DeviceTimedRecord,
    ::testing::Values(
        // Ticks every 10 ms: a tap between two of them is missed.
        DeviceCase{"Press",
                   Mode::Press,
                   0,
                   nullptr,
                   {{{3}, 15.25, 45.5}, {{1}, 51.0, 55.125}, {{1}, 72.1, 98.0}},
                   120,
                   {"3 15.250-45.500 点灯", "1 51.000-55.125 見逃し", "1 72.100-98.000 点灯"}},
        // Each idle read pauses 800 ms; the engine reads at 10, 810 and 1610 ms. A press
        // seen waits for its let-go in a loop of reads while the clock stands.
        DeviceCase{
            "ReleaseWithItsPause",
            Mode::Release,
            0,
            fakes::pressesOfReads({{810, 2, 3}}),
            {{{1}, 100.0, 300.0}, {{2}, 700.5, 905.25}, {{1}, 1000.0, 1100.0}},
            1620,
            {"1 100.000-300.000 見逃し", "2 700.500-905.250 点灯", "1 1000.000-1100.000 見逃し"}},
        // The hold test reads while the clock stands, through the tick at 20 ms and into
        // the next; two switches held through its count light nothing and are not short.
        DeviceCase{"TremorFilter",
                   Mode::Tremor,
                   0,
                   fakes::pressesOfReads({{20, 1, 40005}, {50, 2, 300}, {80, 3, 40005}}),
                   {{{1}, 14.5, 30.5}, {{2}, 31.0, 31.8}, {{2}, 47.0, 55.0}, {{1, 2}, 75.0, 95.0}},
                   120,
                   {"1 14.500-30.500 点灯", "2 31.000-31.800 見逃し", "2 47.000-55.000 短すぎ",
                    "1+2 75.000-95.000 反応なし"}},
        // Timer2 reads every 100 ms; for a second after a let-go a press is held back.
        DeviceCase{
            "HardToRelease",
            Mode::HardToRelease,
            0,
            nullptr,
            {{{1}, 50.0, 650.0}, {{2}, 720.0, 760.0}, {{3}, 790.0, 1020.0}, {{3}, 3050.0, 3200.0}},
            3300,
            {"1 50.000-650.000 点灯", "2 720.000-760.000 見逃し",
             "3 790.000-1020.000 放しにくい待ち", "3 3050.000-3200.000 点灯"}},
        // The event goes at the first read; the engine waits for the let-go in a loop.
        DeviceCase{"EventMode",
                   Mode::Press,
                   9,
                   fakes::pressesOfReads({{20, 4, 4}}),
                   {{{3}, 12.0, 140.0}, {{1}, 141.0, 145.0}},
                   200,
                   {"3 12.000-140.000 イベント送信", "1 141.000-145.000 見逃し"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine_test
