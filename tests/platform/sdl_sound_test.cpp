/*
 * Plays generated WAV files through SdlSound with SDL's audio sent to its disk driver, so that
 * whatever the device takes ends up in a file in a temporary folder. The helpers build a 16-bit
 * mono tone, wrap it in a minimal WAV header, write it to that folder and time how long playSync
 * blocks. The environment variables picking the driver and its output file are set before each
 * player is made and stay set while it plays. The tests cover how long the call blocks and whether
 * every sample arrives in order. They also cover opening the device anew on each play, calls from
 * several threads, silence for files that are not sounds and for a missing driver, and the shipped
 * chime's format and loudness.
 */
#include "platform/sdl_sound.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scoped_env.h"

using platform::SdlSound;
using Clock = std::chrono::steady_clock;

namespace {

// The sample rate written into the header and used to turn seconds into counts: 0.5 s gives 11025
// samples, or 22050 bytes.
constexpr int kRate = 22050;

// 16-bit mono samples of a tone, to be found byte for byte in the disk driver's output
// (which also holds the silence it writes while the device is paused).
QByteArray toneSamples(double seconds) {
  QByteArray samples;
  const int count = static_cast<int>(seconds * kRate);
  for (int i = 0; i < count; ++i) {
    // The (i % 97) ramp on top of the sine keeps the bytes from repeating with the sine's period,
    // so a match must be this stretch in this order. The peak is 12000 + 96 = 12096, well inside
    // qint16.
    const auto value = static_cast<qint16>(12000 * std::sin(i * 0.05) + (i % 97));
    // Appends the sample's two bytes as they lie in memory.
    samples.append(reinterpret_cast<const char*>(&value), 2);
  }
  return samples;
}

QByteArray wavFile(const QByteArray& samples) {
  auto u32 = [](quint32 v) {
    v = qToLittleEndian(v);
    return QByteArray(reinterpret_cast<const char*>(&v), 4);
  };
  auto u16 = [](quint16 v) {
    v = qToLittleEndian(v);
    return QByteArray(reinterpret_cast<const char*>(&v), 2);
  };
  // The 44-byte header: the RIFF size counts the 36 header bytes after the first 8 plus the data.
  // Then come PCM format 1, one channel, a byte rate of kRate * 2 = 44100 and a block align of 2.
  // A 0.5 s tone gives a RIFF size of 36 + 22050 = 22086.
  return "RIFF" + u32(36 + samples.size()) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) +
         u32(kRate) + u32(kRate * 2) + u16(2) + u16(16) + "data" + u32(samples.size()) + samples;
}

class SdlSoundTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch.isValid()); }

  // A failed open is only an EXPECT, so the test goes on with the path of a missing or empty file.
  std::string write(const QString& name, const QByteArray& bytes) {
    QFile file(scratch.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName().toStdString();
  }
  QString diskOutput() const { return scratch.filePath("device-output.raw"); }

  // Plays through SDL's disk driver and gives the seconds the call blocked.
  double playOnDisk(const std::string& path) {
    // The guards outlive the player declared after them, so the driver stays chosen until the
    // player is gone.
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", diskOutput().toStdString());
    SdlSound sound;
    // Only the playSync call is timed, not making the player.
    const auto start = Clock::now();
    sound.playSync(QFile::decodeName(path.c_str()));
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

  QTemporaryDir scratch;
};

}  // namespace

TEST_F(SdlSoundTest, BlocksForTheSoundAndWritesAllItsSamples) {
  const QByteArray samples = toneSamples(0.5);
  const double blocked = playOnDisk(write("tone.wav", wavFile(samples)));

  // The 0.1 s margin allows for timer and scheduling granularity.
  EXPECT_GE(blocked, 0.5 - 0.1) << "returned before the sound had been played";
  QFile written(diskOutput());
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray bytes = written.readAll();
  // The output also holds silence written while paused, so it is at least as long as the tone.
  ASSERT_GE(bytes.size(), samples.size());
  EXPECT_TRUE(bytes.contains(samples)) << "the device did not get the file's samples in order";
}

// The disk driver waits this long after each buffer it takes: a second sound drains over
// about 22 seconds, far past the sound's length plus the wait's margin.
TEST_F(SdlSoundTest, ADeviceThatStallsEndsTheWaitSoonAfterTheSoundsLength) {
  const std::string path = write("tone.wav", wavFile(toneSamples(1.0)));
  ScopedEnv delay("SDL_DISKAUDIODELAY", "1000");
  const double blocked = playOnDisk(path);

  EXPECT_GE(blocked, 1.0 - 0.1) << "gave up before the sound's length";
  // 8 s sits well above the 1 s tone and well below the roughly 22 s a full drain would take.
  EXPECT_LT(blocked, 8.0) << "waited for the stalled device to take every sample";
}

TEST_F(SdlSoundTest, EachPlayOpensTheDeviceAnew) {
  const QByteArray samples = toneSamples(0.2);
  const std::string path = write("tone.wav", wavFile(samples));
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv output("SDL_DISKAUDIOFILE", diskOutput().toStdString());
  SdlSound sound;
  for (int play = 1; play <= 2; ++play) {
    sound.playSync(QFile::decodeName(path.c_str()));
    QFile written(diskOutput());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "play " << play;
    EXPECT_TRUE(written.readAll().contains(samples)) << "play " << play;
    // Removing the output means the second check sees only what the second play wrote.
    written.remove();
  }
}

// The chime on the GUI thread and a test's prompt on a thread of its own, many at once:
// each call plays and returns, SDL audio is started once and stopped with the player.
TEST_F(SdlSoundTest, PlaysFromSeveralThreadsAtOnce) {
  const std::string path = write("tone.wav", wavFile(toneSamples(0.2)));
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv output("SDL_DISKAUDIOFILE", diskOutput().toStdString());
  constexpr int kThreads = 6;
  // waiting counts down as each thread arrives; returned counts finished calls.
  std::atomic<int> waiting = kThreads, returned = 0;
  {
    // Scoped to this block, so that the player is destroyed before the last SDL_WasInit check.
    SdlSound sound;
    std::vector<std::thread> players;
    for (int t = 0; t < kThreads; ++t) {
      players.emplace_back([&] {
        // All start together, so that the first sound's audio start is raced for.
        --waiting;
        while (waiting > 0) std::this_thread::yield();
        sound.playSync(QFile::decodeName(path.c_str()));
        ++returned;
      });
    }
    for (std::thread& player : players) player.join();
    EXPECT_EQ(returned, kThreads);
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  }
  // SDL counts audio subsystem starts, so this reads zero only when every start was matched by a
  // stop.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "audio was started more often than stopped";
  EXPECT_TRUE(QFile::exists(diskOutput()));
}

TEST_F(SdlSoundTest, FilesThatAreNotSoundsAreSilence) {
  struct Case {
    const char* name;
    std::optional<QByteArray> content;
  };
  const Case cases[] = {
      {"missing.wav", std::nullopt},
      {"empty.wav", QByteArray()},
      {"text.wav", QByteArray("this is not a sound\n")},
      {"header-only.wav", wavFile(QByteArray()).left(20)},
  };
  for (const Case& c : cases) {
    const std::string path =
        c.content ? write(c.name, *c.content) : scratch.filePath(c.name).toStdString();
    playOnDisk(path);
    // The disk driver only makes its file when the device opens, so the file's absence shows no
    // device was opened.
    EXPECT_FALSE(QFile::exists(diskOutput())) << c.name << " opened the audio device";
  }
  playOnDisk(scratch.path().toStdString());
  EXPECT_FALSE(QFile::exists(diskOutput())) << "a folder opened the audio device";
}

TEST_F(SdlSoundTest, NoAudioDeviceIsSilence) {
  const std::string path = write("tone.wav", wavFile(toneSamples(0.2)));
  // A driver name SDL does not know makes starting audio fail on each play.
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  {
    SdlSound sound;
    sound.playSync(QFile::decodeName(path.c_str()));
    sound.playSync(QFile::decodeName(path.c_str()));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "a failed start left SDL audio running";
  }
  // This guard overrides the earlier one while both live, and they restore in reverse order.
  ScopedEnv disk("SDL_AUDIODRIVER", "disk");
  ScopedEnv output("SDL_DISKAUDIOFILE", diskOutput().toStdString());
  SdlSound sound;
  sound.playSync(QFile::decodeName(path.c_str()));
  EXPECT_TRUE(QFile::exists(diskOutput())) << "a device that came later was not used";
}

TEST(ShippedChime, IsAShort16BitPcmSound) {
  SDL_AudioSpec audio;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  ASSERT_NE(SDL_LoadWAV(SHIPPED_CHIME, &audio, &samples, &length), nullptr) << SDL_GetError();
  EXPECT_EQ(audio.format, AUDIO_S16LSB);
  // Bytes over 2 * channels * rate: 0.25 s mono at 22050 Hz is 11025 bytes.
  const double seconds = static_cast<double>(length) / (2.0 * audio.channels * audio.freq);
  EXPECT_GE(seconds, 0.1);
  EXPECT_LE(seconds, 0.4);

  int peak = 0;
  const auto* values = reinterpret_cast<const Sint16*>(samples);
  // The int{} widening lets std::abs take -32768 without overflow.
  for (Uint32 i = 0; i < length / 2; ++i) peak = std::max(peak, std::abs(int{values[i]}));
  EXPECT_GT(peak, 4000) << "too quiet to hear";
  // A sample at full scale in either direction, 32767 or -32768, counts as clipped.
  EXPECT_LT(peak, 32767) << "clipped";
  SDL_FreeWAV(samples);
}
