#pragma once

#include <QString>

namespace platform {

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Plays a WAV file and returns when it has finished. A missing or unreadable file,
  // or no audio device, is silence: no error.
  virtual void playSync(const QString& path) = 0;
};

}  // namespace platform
