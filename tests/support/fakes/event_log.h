#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace ui {
class ClockService;
}

namespace fakes {

// One thing that happened, as a test wants to see it: "keyDown 9", "sound 1.wav",
// "pause 800", "Panel3 aqua". `name` is the first word, `detail` the rest.
struct LogEntry {
  std::int64_t atMs = 0;  // clock time when it was recorded (0 without a clock)
  std::string name;
  std::string detail;
  std::string text() const;
};

// The one ordered list of what the fakes saw and of how watched state changed, so a
// test can check how events, sounds, pauses and panel colours interleave.
//
// The fakes record their calls here. State that no fake sees (a panel's colour, a
// timer's interval) is watched: before each record, and whenever sync() is called,
// every watched value that changed since it was last looked at is recorded, in the
// order the watches were added. A change is therefore stamped at the next platform
// call or sync(), and a value that changes and changes back in between is not seen.
class EventLog {
 public:
  using WatchValue = std::function<std::int64_t()>;
  using WatchDescribe = std::function<std::string(std::int64_t)>;

  explicit EventLog(const ui::ClockService* clock = nullptr) : clock_(clock) {}

  // Records a change of the value as "name describe(value)"; the value when the watch
  // is added is the starting point and is not recorded. Without describe, the number.
  void watch(std::string name, WatchValue value, WatchDescribe describe = {});
  void sync();

  // Syncs the watches first, so the entry lands after the state changes before it.
  void record(std::string name, std::string detail = {});
  // A marker of the test's own, such as "tick Timer1".
  void note(std::string text);

  const std::vector<LogEntry>& entries() const { return entries_; }
  // The entries' texts, all of them or only those whose name is listed.
  std::vector<std::string> texts() const;
  std::vector<std::string> texts(std::initializer_list<std::string> names) const;
  // The same with the time in front: "700 Panel1 white".
  std::vector<std::string> timed() const;
  std::vector<std::string> timed(std::initializer_list<std::string> names) const;
  void clear();

 private:
  struct Watch {
    std::string name;
    WatchValue value;
    WatchDescribe describe;
    std::int64_t last;
  };
  std::int64_t now() const;
  void append(std::string name, std::string detail);

  const ui::ClockService* clock_;
  std::vector<Watch> watches_;
  std::vector<LogEntry> entries_;
};

}  // namespace fakes
