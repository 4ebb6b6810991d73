/*
 * Turns each injected input call into a "name detail" string kept in calls() and, when a log is
 * given, records the same call in the shared log.
 */
#include "tests/support/fakes/recording_injector.h"

#include "tests/support/fakes/event_log.h"

namespace fakes {

// Formats a point as "x,y", so {3, 4} gives "3,4".
std::string pointText(platform::Point at) {
  return std::to_string(at.x) + "," + std::to_string(at.y);
}

void RecordingInjector::keyDown(std::uint8_t virtualKey) {
  record("keyDown", std::to_string(virtualKey));
}

void RecordingInjector::keyUp(std::uint8_t virtualKey) {
  record("keyUp", std::to_string(virtualKey));
}

platform::Point RecordingInjector::cursorPos() {
  record("cursorPos", pointText(cursor_));
  return cursor_;
}

void RecordingInjector::leftButtonDown() { record("leftButtonDown"); }

void RecordingInjector::leftButtonUp() { record("leftButtonUp"); }

void RecordingInjector::record(std::string name, std::string detail) {
  calls_.push_back(detail.empty() ? name : name + " " + detail);
  if (log_) log_->record(std::move(name), std::move(detail));
}

}  // namespace fakes
