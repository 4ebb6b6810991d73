/*
 * Plays the prompt sound on an async task, ignoring requests while one still plays.
 */
#include "trials/prompt_sound.h"

#include "platform/sound.h"

namespace trials {

PromptSound::PromptSound(platform::SoundPlayer& player, QString path)
    : player_(player), path_(std::move(path)) {}

PromptSound::~PromptSound() {
  // The task captures this, so the object must outlive it.
  if (playing_.valid()) playing_.wait();
}

void PromptSound::play() {
  if (playing_.valid() && playing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    return;
  playing_ = std::async(std::launch::async, [this] { player_.playSync(path_); });
}

}  // namespace trials
