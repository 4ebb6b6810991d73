/*
 * Keeps one time-stamped list of entries: append() stamps each with the clock's time, and
 * record(), clear() and sync() first poll every watch so that state changes land ahead of whatever
 * comes next. texts() and timed() render the entries as "name detail", either all of them or only
 * the listed names, optionally with the time in front.
 */
#include "tests/support/fakes/event_log.h"

#include <algorithm>

#include "ui/clock.h"

namespace fakes {

std::string LogEntry::text() const { return detail.empty() ? name : name + " " + detail; }

void EventLog::watch(std::string name, WatchValue value, WatchDescribe describe) {
  // Without a describer the value is logged as its decimal number, so a change to 5 reads "a 5".
  if (!describe) describe = [](std::int64_t v) { return std::to_string(v); };
  // The current value becomes the baseline, so adding a watch logs nothing until the value moves.
  const std::int64_t start = value();
  watches_.push_back({std::move(name), std::move(value), std::move(describe), start});
}

void EventLog::sync() {
  for (Watch& w : watches_) {
    const std::int64_t v = w.value();
    // Only a difference from the last look counts; a value that changed and came back in between
    // is missed.
    if (v == w.last) continue;
    w.last = v;
    append(w.name, w.describe(v));
  }
}

void EventLog::record(std::string name, std::string detail) {
  sync();
  append(std::move(name), std::move(detail));
}

void EventLog::note(std::string text) { record(std::move(text)); }

std::vector<std::string> EventLog::texts() const {
  std::vector<std::string> out;
  for (const LogEntry& e : entries_) out.push_back(e.text());
  return out;
}

std::vector<std::string> EventLog::texts(std::initializer_list<std::string> names) const {
  std::vector<std::string> out;
  for (const LogEntry& e : entries_)
    if (std::find(names.begin(), names.end(), e.name) != names.end()) out.push_back(e.text());
  return out;
}

std::vector<std::string> EventLog::timed() const {
  std::vector<std::string> out;
  for (const LogEntry& e : entries_) out.push_back(std::to_string(e.atMs) + " " + e.text());
  return out;
}

std::vector<std::string> EventLog::timed(std::initializer_list<std::string> names) const {
  std::vector<std::string> out;
  for (const LogEntry& e : entries_)
    if (std::find(names.begin(), names.end(), e.name) != names.end())
      out.push_back(std::to_string(e.atMs) + " " + e.text());
  return out;
}

void EventLog::clear() {
  // Syncing before clearing folds pending changes into the baselines, so they don't show up after
  // the clear.
  sync();
  entries_.clear();
}

// Without a clock every entry is stamped 0.
std::int64_t EventLog::now() const { return clock_ ? clock_->nowMs() : 0; }

void EventLog::append(std::string name, std::string detail) {
  entries_.push_back({now(), std::move(name), std::move(detail)});
}

}  // namespace fakes
