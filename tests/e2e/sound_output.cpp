#include "tests/e2e/sound_output.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "tests/e2e/tester.h"

namespace {

// The length of the "data" chunk of a RIFF WAVE file; 0 if there is none.
qint64 wavSamplesBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QByteArray bytes = file.readAll();
  qsizetype at = 12;  // after "RIFF", the size and "WAVE"
  while (at + 8 <= bytes.size()) {
    const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
    if (bytes.mid(at, 4) == "data") return size;
    at += 8 + size + (size & 1);
  }
  return 0;
}

}  // namespace

SoundOutput::SoundOutput(const QString& outputFile, const QString& wavFile)
    : output_(outputFile), samplesBytes_(wavSamplesBytes(wavFile)) {}

void SoundOutput::forget() const { QFile::remove(output_); }

bool SoundOutput::anyPlayed() const { return QFileInfo::exists(output_); }

bool SoundOutput::waitForWholeSound(std::chrono::milliseconds timeout) const {
  return samplesBytes_ > 0 && waitUntil([&] { return QFileInfo(output_).size() >= samplesBytes_; },
                                        timeout, std::chrono::milliseconds(20));
}
