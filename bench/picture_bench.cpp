// Decoding a 12-megapixel JPEG for a switch panel: libjpeg's DCT scaling straight to the
// box against a full decode with QImageReader, and the eight panels of a settings load.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "notes/picture_loader.h"
#include "tests/notes/jpeg_writer.h"

namespace {

const QSize kPhotoSize(4000, 3000);
const QSize kImage1Box(183, 123);
const QSize kOtherBox(177, 121);

// Something like a phone camera's photo: smooth shading, hard-edged shapes and a little
// sensor grain, about 2.5 MB at quality 95. A flat colour would compress to nothing and
// make the entropy decoding, the part no scaling can skip, look free.
QImage photoLike() {
  QImage image(kPhotoSize, QImage::Format_RGB32);
  std::srand(1);
  const auto level = [](double v) { return std::clamp(int(v), 0, 255); };
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int grain = std::rand() % 9 - 4;
      line[x] = qRgb(level(128 + 100 * std::sin(x / 300.0) * std::cos(y / 450.0) + grain),
                     level(90 + 0.04 * y + 40 * std::sin((x + y) / 200.0) + grain),
                     level(200 - 0.05 * y + 30 * std::cos(x / 170.0) + grain));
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

struct Photo {
  QTemporaryDir folder;
  QString path = folder.filePath("photo.jpg");
  Photo() {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) std::abort();
    file.write(test_pictures::encodeJpeg(photoLike(), test_pictures::JpegKind::Baseline));
  }
};

const QString& photoPath() {
  static const auto photo = std::make_unique<Photo>();
  return photo->path;
}

// Each benchmark asks for the photo before its timed loop, so making it is never timed.
void BM_ScaledToImage1Box(benchmark::State& state) {
  const QString& path = photoPath();
  for (auto _ : state) benchmark::DoNotOptimize(notes::loadPicture(path, kImage1Box));
}

void BM_FullDecodeLibjpeg(benchmark::State& state) {
  const QString& path = photoPath();
  for (auto _ : state) benchmark::DoNotOptimize(notes::loadPicture(path, kPhotoSize));
}

void BM_FullDecodeQImageReader(benchmark::State& state) {
  const QString& path = photoPath();
  for (auto _ : state) {
    QImageReader reader(path, "jpg");
    QImage image = reader.read();
    if (image.size() != kPhotoSize) state.SkipWithError("QImageReader could not decode the photo");
    benchmark::DoNotOptimize(image);
  }
}

void BM_EightPanels(benchmark::State& state) {
  const QString& path = photoPath();
  for (auto _ : state) {
    benchmark::DoNotOptimize(notes::loadPicture(path, kImage1Box));
    for (int n = 2; n <= 8; ++n) benchmark::DoNotOptimize(notes::loadPicture(path, kOtherBox));
  }
}

BENCHMARK(BM_ScaledToImage1Box)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullDecodeLibjpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullDecodeQImageReader)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EightPanels)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
