/*
 * Records each pause in its list and the log, then advances the clock by that many milliseconds.
 */
#include "tests/support/fakes/virtual_pause.h"

#include <string>

#include "tests/support/fakes/event_log.h"
#include "ui/virtual_clock.h"

namespace fakes {

void VirtualPause::sleep(int ms) {
  pauses_.push_back(ms);
  if (log_) log_->record("pause", std::to_string(ms));
  if (clock_) clock_->sleep(ms);
}

}  // namespace fakes
