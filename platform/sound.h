#pragma once

#include <QString>

namespace platform {

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Plays a WAV file and returns when it has finished. A missing or unreadable file,
  // or no audio device, is silence: no error. Any thread may call it, several at once:
  // the GUI thread for the reaction chime, a thread of a switch test for its prompt.
  virtual void playSync(const QString& path) = 0;
};

}  // namespace platform
