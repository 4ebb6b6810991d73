#pragma once

#include <mutex>

#include "platform/sound.h"

namespace platform {

// Plays a WAV file through SDL audio, opening the output device for each sound so
// that a device plugged in or out between two sounds is followed. Safe on any thread:
// SDL's audio start and its device list are kept to one thread at a time.
class SdlSound : public SoundPlayer {
 public:
  SdlSound() = default;
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  void playSync(const QString& path) override;

 private:
  // With audio_ held.
  bool audioStarted();

  enum class Start { NotTried, Running, Failed };
  // Guards start_ and the opening and closing of devices; a sound plays without it.
  std::mutex audio_;
  Start start_ = Start::NotTried;
};

}  // namespace platform
