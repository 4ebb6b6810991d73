#pragma once

// The reaction sound as a prompt: played on a thread of its own, since the sound player
// returns only when the sound has ended and the test must go on reading meanwhile (the
// player may be called on any thread).

#include <QString>
#include <future>

namespace platform {
class SoundPlayer;
}

namespace trials {

class PromptSound {
 public:
  PromptSound(platform::SoundPlayer& player, QString path);
  // Waits for a sound still playing.
  ~PromptSound();
  PromptSound(const PromptSound&) = delete;
  PromptSound& operator=(const PromptSound&) = delete;

  // Starts the sound, unless the last one is still playing.
  void play();

 private:
  platform::SoundPlayer& player_;
  QString path_;
  std::future<void> playing_;
};

}  // namespace trials
