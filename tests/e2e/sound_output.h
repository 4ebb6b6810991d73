#pragma once

// The sound the program played, as SDL's disk audio driver wrote it: the driver makes
// its file anew each time the program opens the audio device for a sound.

#include <QString>
#include <chrono>

class SoundOutput {
 public:
  SoundOutput(const QString& outputFile, const QString& wavFile);

  // Removes what was written, so that the next sound can be told from the last.
  void forget() const;
  bool anyPlayed() const;
  // True once the output holds at least every sample of the WAV file.
  bool waitForWholeSound(std::chrono::milliseconds timeout) const;

 private:
  QString output_;
  qint64 samplesBytes_ = 0;
};
