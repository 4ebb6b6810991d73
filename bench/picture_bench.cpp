// Decoding a 12-megapixel JPEG for a switch panel: libjpeg's DCT scaling straight to the
// box against a full decode with QImageReader, and the eight panels of a settings load.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "pictures/picture_batch.h"
#include "pictures/picture_error.h"
#include "pictures/picture_loader.h"
#include "tests/support/jpeg_writer.h"

namespace {

const QSize kPhotoSize(4000, 3000);
const QSize kImage1Box(183, 123);
const QSize kOtherBox(177, 121);

// Something like a photo: smooth shading and hard-edged shapes, with or without sensor
// grain of ±grain levels. Entropy decoding, the part no scaling can skip, grows with the
// file, so a flat colour that compresses to nothing would make it look free.
QImage photoLike(int grain) {
  QImage image(kPhotoSize, QImage::Format_RGB32);
  std::srand(1);
  const auto level = [](double v) { return std::clamp(int(v), 0, 255); };
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int noise = grain ? std::rand() % (2 * grain + 1) - grain : 0;
      line[x] = qRgb(level(128 + 100 * std::sin(x / 300.0) * std::cos(y / 450.0) + noise),
                     level(90 + 0.04 * y + 40 * std::sin((x + y) / 200.0) + noise),
                     level(200 - 0.05 * y + 30 * std::cos(x / 170.0) + noise));
    }
  }
  QPainter painter(&image);
  painter.setPen(Qt::NoPen);
  for (int i = 0; i < 40; ++i) {
    painter.setBrush(QColor::fromHsv(i * 9 % 360, 200, 220));
    painter.drawEllipse(QPoint(std::rand() % kPhotoSize.width(), std::rand() % kPhotoSize.height()),
                        50 + std::rand() % 300, 50 + std::rand() % 300);
  }
  return image;
}

QTemporaryDir& photoFolder() {
  static QTemporaryDir folder;
  return folder;
}

// Made once per grain, the first time a benchmark asks, before its timed loop.
QString photoPath(benchmark::State& state) {
  const int grain = int(state.range(0));
  const QString path = photoFolder().filePath(QStringLiteral("photo%1.jpg").arg(grain));
  QFile file(path);
  if (!file.exists()) {
    if (!file.open(QIODevice::WriteOnly)) std::abort();
    file.write(test_pictures::encodeJpeg(photoLike(grain), test_pictures::JpegKind::Baseline));
  }
  state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
  return path;
}

void BM_ScaledToImage1Box(benchmark::State& state) {
  const QString path = photoPath(state);
  for (auto _ : state) benchmark::DoNotOptimize(pictures::loadPicture(path, kImage1Box));
}

void BM_FullDecodeLibjpeg(benchmark::State& state) {
  const QString path = photoPath(state);
  for (auto _ : state) benchmark::DoNotOptimize(pictures::loadPicture(path, kPhotoSize));
}

void BM_FullDecodeQImageReader(benchmark::State& state) {
  const QString path = photoPath(state);
  for (auto _ : state) {
    QImageReader reader(path, "jpg");
    QImage image = reader.read();
    if (image.size() != kPhotoSize) state.SkipWithError("QImageReader could not decode the photo");
    benchmark::DoNotOptimize(image);
  }
}

void BM_EightPanels(benchmark::State& state) {
  const QString path = photoPath(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(pictures::loadPicture(path, kImage1Box));
    for (int n = 2; n <= 8; ++n) benchmark::DoNotOptimize(pictures::loadPicture(path, kOtherBox));
  }
}

// As a start loads them: the eight decoded side by side on the machine's cores.
void BM_EightPanelsSideBySide(benchmark::State& state) {
  const QString path = photoPath(state);
  std::vector<pictures::PictureRequest> requests{{path, kImage1Box}};
  for (int n = 2; n <= 8; ++n) requests.push_back({path, kOtherBox});
  for (auto _ : state) benchmark::DoNotOptimize(pictures::loadPictures(requests));
}

// A whole 16 × 12 PNG but for its end, then a text chunk whose length field claims
// 1,845,493,797 bytes over the few that follow. Peak memory is the process's, so run it
// alone: --benchmark_filter=BM_PngClaimingAHugeChunk.
void BM_PngClaimingAHugeChunk(benchmark::State& state) {
  QByteArray bytes;
  {
    QImage small(16, 12, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "png");
  }
  bytes.chop(12);  // the end chunk
  const quint32 claimed = 1'845'493'797;
  for (int shift = 24; shift >= 0; shift -= 8) bytes.append(char((claimed >> shift) & 0xFF));
  bytes.append("tEXtComment", 11).append('\0').append('x');
  const QString path = photoFolder().filePath(QStringLiteral("lying.png"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
  file.close();
  for (auto _ : state) {
    try {
      pictures::loadPicture(path, kOtherBox);
      state.SkipWithError("the lying PNG loaded");
    } catch (const pictures::PictureError&) {
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["file_bytes"] = double(bytes.size());
  state.counters["peak_RSS_MB"] = double(usage.ru_maxrss) / 1024;
}

// A smooth photo (about 0.85 MB) and a grainy one (about 2.45 MB).
void withAndWithoutGrain(benchmark::internal::Benchmark* run) {
  run->ArgName("grain")->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_ScaledToImage1Box)->Apply(withAndWithoutGrain);
BENCHMARK(BM_FullDecodeLibjpeg)->Apply(withAndWithoutGrain);
BENCHMARK(BM_FullDecodeQImageReader)->Apply(withAndWithoutGrain);
BENCHMARK(BM_EightPanels)->Apply(withAndWithoutGrain);
BENCHMARK(BM_EightPanelsSideBySide)->Apply(withAndWithoutGrain)->MeasureProcessCPUTime();
BENCHMARK(BM_PngClaimingAHugeChunk)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
