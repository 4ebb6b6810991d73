/*
 * Keeps full paths but logs only the file name; with a clock, each play advances it by the set
 * length.
 */
#include "tests/support/fakes/recording_sound.h"

#include "tests/support/fakes/event_log.h"
#include "ui/virtual_clock.h"

namespace fakes {

void RecordingSound::playSync(const QString& path) {
  plays_.push_back(path);
  if (log_) log_->record("sound", path.section(u'/', -1).toStdString());
  if (clock_) clock_->sleep(lengthMs_);
}

}  // namespace fakes
