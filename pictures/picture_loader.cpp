#include "pictures/picture_loader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstdio>
#include <memory>

#include "pictures/jpeg_decoder.h"
#include "pictures/picture_error.h"

namespace pictures {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

[[noreturn]] void failToOpen() { throw DecodeFailure(QStringLiteral("ファイルを開けません")); }

QImage loadJpeg(const QString& path, QSize box) {
  std::unique_ptr<std::FILE, FileCloser> file(
      std::fopen(QFile::encodeName(path).constData(), "rb"));
  if (!file) failToOpen();
  return decodeJpeg(file.get(), box);
}

// The format is named and content sniffing is off, so a file whose bytes are some other
// format fails instead of being shown. Qt's reader refuses on its own any picture that
// would need more than its allocation limit (128 MB), well below the JPEG limit.
QImage loadWithQt(const QString& path, const char* format) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) failToOpen();
  QImageReader reader(&file, format);
  reader.setAutoDetectImageFormat(false);
  reader.setDecideFormatFromContent(false);
  QImage image = reader.read();
  if (image.isNull()) throw DecodeFailure(reader.errorString());
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                       : QImage::Format_RGB32);
}

QImage decodeByExtension(const QString& path, QSize box) {
  const QString extension = QFileInfo(path).suffix().toLower();
  if (extension == u"jpg" || extension == u"jpeg") return loadJpeg(path, box);
  if (extension == u"bmp") return loadWithQt(path, "bmp");
  if (extension == u"png") return loadWithQt(path, "png");
  throw DecodeFailure(QStringLiteral(
      "この種類のファイルは画像として読み込めません（JPEG、ビットマップ、PNG のみ）"));
}

}  // namespace

QImage loadPicture(const QString& path, QSize box) {
  try {
    return decodeByExtension(path, box);
  } catch (const DecodeFailure& failure) {
    throw PictureError(path, failure.reason());
  }
}

}  // namespace pictures
