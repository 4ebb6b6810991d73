#include "pictures/picture_batch.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "pictures/picture_error.h"
#include "tests/pictures/jpeg_writer.h"

namespace {

// More pictures than any machine here has cores, good and bad mixed, each JPEG of its own
// colour and size: a result in the wrong place or one picture's error on another shows.
TEST(PictureBatch, EveryResultIsItsOwnRequestsPictureOrErrorInTheOrderAsked) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  std::vector<pictures::PictureRequest> requests;
  std::vector<QRgb> colours;
  for (int i = 0; i < 12; ++i) {
    const QString path = folder.filePath(QStringLiteral("%1.jpg").arg(i));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QRgb colour = qRgb(20 * i, 255 - 20 * i, 128);
    if (i % 4 == 3) {
      file.write("no JPEG");
    } else {
      QImage picture(80 + 8 * i, 60, QImage::Format_RGB32);
      picture.fill(colour);
      file.write(test_pictures::encodeJpeg(picture, test_pictures::JpegKind::Baseline));
    }
    colours.push_back(colour);
    requests.push_back({path, QSize(80 + 8 * i, 60)});
  }
  requests.push_back({folder.filePath(QStringLiteral("missing.jpg")), QSize(10, 10)});

  const std::vector<pictures::LoadedPicture> results = pictures::loadPictures(requests);
  ASSERT_EQ(results.size(), requests.size());
  for (std::size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(i);
    if (i % 4 == 3 || i == 12) {
      ASSERT_TRUE(results[i].error);
      try {
        std::rethrow_exception(results[i].error);
      } catch (const pictures::PictureError& error) {
        EXPECT_EQ(error.path(), requests[i].path);
      }
      EXPECT_TRUE(results[i].image.isNull());
      continue;
    }
    ASSERT_FALSE(results[i].error);
    EXPECT_EQ(results[i].image.size(), requests[i].box);
    const QColor centre = results[i].image.pixelColor(results[i].image.rect().center());
    EXPECT_NEAR(centre.red(), qRed(colours[i]), 4);
    EXPECT_NEAR(centre.green(), qGreen(colours[i]), 4);
  }
  EXPECT_TRUE(pictures::loadPictures({}).empty());
}

}  // namespace
