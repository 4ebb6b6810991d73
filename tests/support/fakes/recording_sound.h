#pragma once

#include <QString>
#include <vector>

#include "platform/sound.h"

namespace ui {
class VirtualClock;
}

namespace fakes {

class EventLog;

// Records each sound played, in the log as "sound <file name>"; with a clock and a
// length, each play takes that long on the clock, as a synchronous play does.
class RecordingSound final : public platform::SoundPlayer {
 public:
  explicit RecordingSound(EventLog* log = nullptr, ui::VirtualClock* clock = nullptr)
      : log_(log), clock_(clock) {}

  void setLengthMs(int ms) { lengthMs_ = ms; }
  void playSync(const QString& path) override;

  // The full paths played, in order.
  const std::vector<QString>& plays() const { return plays_; }
  void clear() { plays_.clear(); }

 private:
  EventLog* log_;
  ui::VirtualClock* clock_;
  int lengthMs_ = 0;
  std::vector<QString> plays_;
};

}  // namespace fakes
