#include "platform/sdl_sound.h"

#include <QFile>
#include <memory>
#include <mutex>

#include "platform/sdl_library.h"
#include "platform/sdl_subsystem.h"

namespace platform {

namespace {

constexpr Uint32 kDrainPollMs = 5;
// A short device buffer, so that "finished" is close to the last sample heard.
constexpr Uint16 kBufferSamples = 1024;
// How long past the sound's own length the wait for the queue to drain may go: a device
// that stops taking samples ends the wait instead of freezing the window.
constexpr Uint64 kDrainMarginMs = 1000;

Uint64 playingTimeMs(const SDL_AudioSpec& audio, Uint32 length) {
  const Uint64 bytesPerSecond =
      Uint64{SDL_AUDIO_BITSIZE(audio.format) / 8u} * audio.channels * audio.freq;
  return bytesPerSecond == 0 ? 0 : Uint64{length} * 1000 / bytesPerSecond;
}

struct WavFree {
  const SdlLibrary* sdl;
  void operator()(Uint8* samples) const { sdl->FreeWAV(samples); }
};

}  // namespace

SdlSound::~SdlSound() {
  if (start_ == Start::Running) sdlLibrary()->QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::audioStarted() {
  if (start_ == Start::NotTried) {
    start_ = startSdlSubsystem(SDL_INIT_AUDIO) ? Start::Running : Start::Failed;
  }
  return start_ == Start::Running;
}

void SdlSound::playSync(const QString& path) {
  const SdlLibrary* sdl = sdlLibrary();
  if (!sdl) return;
  // The file first: a missing sound costs no audio start-up at all.
  SDL_AudioSpec wanted;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (!sdl->LoadWAV_RW(sdl->RWFromFile(QFile::encodeName(path).constData(), "rb"), 1, &wanted,
                       &samples, &length))
    return;
  const std::unique_ptr<Uint8, WavFree> owned(samples, WavFree{sdl});

  wanted.samples = kBufferSamples;
  SDL_AudioDeviceID device = 0;
  {
    const std::lock_guard lock(audio_);
    if (!audioStarted()) return;
    // SDL converts the samples to whatever the device wants.
    device = sdl->OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  }
  if (device == 0) return;
  if (sdl->QueueAudio(device, samples, length) == 0) {
    const Uint64 deadline = sdl->GetTicks64() + playingTimeMs(wanted, length) + kDrainMarginMs;
    sdl->PauseAudioDevice(device, 0);
    while (sdl->GetQueuedAudioSize(device) > 0 && sdl->GetTicks64() < deadline) {
      sdl->Delay(kDrainPollMs);
    }
    sdl->ClearQueuedAudio(device);
  }
  // Closing lets the device play out the buffers it still holds before it returns.
  const std::lock_guard lock(audio_);
  sdl->CloseAudioDevice(device);
}

}  // namespace platform
