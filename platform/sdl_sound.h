#pragma once

#include "platform/sound.h"

namespace platform {

// Plays a WAV file through SDL audio, opening the output device for each sound so
// that a device plugged in or out between two sounds is followed.
class SdlSound : public SoundPlayer {
 public:
  SdlSound() = default;
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  void playSync(const QString& path) override;

 private:
  bool audioStarted();

  enum class Start { NotTried, Running, Failed };
  Start start_ = Start::NotTried;
};

}  // namespace platform
