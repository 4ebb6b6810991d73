#include "pictures/picture_loader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "pictures/jpeg_decoder.h"
#include "pictures/picture_error.h"
#include "pictures/picture_structure.h"

namespace pictures {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

[[noreturn]] void fail(PictureProblem problem, QSize size = {}) {
  throw DecodeFailure(problem, size);
}

QImage loadJpeg(const QString& path, QSize box) {
  std::unique_ptr<std::FILE, FileCloser> file(
      std::fopen(QFile::encodeName(path).constData(), "rb"));
  if (!file) fail(PictureProblem::Unreadable);
  return decodeJpeg(file.get(), box);
}

// Qt's reader allocates up to this many megabytes for a picture: enough for the largest
// picture allowed in the widest format it decodes into (16 bits per channel, RGBA).
constexpr int kQtAllocationLimitMb = int((kMaxPicturePixels * 8 + (1 << 20) - 1) >> 20);

using StructureCheck = bool (*)(QIODevice&);

// The format is named and content sniffing is off, so a file whose bytes are some other
// format fails instead of being shown. The file's layout is checked before Qt reads any of
// it, and the size from the header before any pixel is read, against a JPEG's limit.
QImage loadWithQt(const QString& path, const char* format, StructureCheck fitsTheFile) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) fail(PictureProblem::Unreadable);
  if (!fitsTheFile(file)) fail(PictureProblem::Damaged);
  if (!file.seek(0)) fail(PictureProblem::Unreadable);
  QImageReader reader(&file, format);
  reader.setAutoDetectImageFormat(false);
  reader.setDecideFormatFromContent(false);
  reader.setAllocationLimit(kQtAllocationLimitMb);
  if (!reader.canRead()) fail(PictureProblem::NotAPicture);
  // A top-down bitmap's header gives its height as negative, and Qt passes that on.
  const QSize claimed = reader.size();
  const QSize size(std::abs(claimed.width()), std::abs(claimed.height()));
  if (qint64(size.width()) * size.height() > kMaxPicturePixels)
    fail(PictureProblem::TooLarge, size);
  QImage image = reader.read();
  if (image.isNull()) {
    if (reader.error() == QImageReader::DeviceError) fail(PictureProblem::Unreadable);
    fail(PictureProblem::Damaged);
  }
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                       : QImage::Format_RGB32);
}

QImage decodeByExtension(const QString& path, QSize box) {
  // A FIFO or a device would hold the window up, or never end.
  if (!QFileInfo(path).isFile()) fail(PictureProblem::Unreadable);
  const QString extension = QFileInfo(path).suffix().toLower();
  if (extension == u"jpg" || extension == u"jpeg") return loadJpeg(path, box);
  if (extension == u"bmp") return loadWithQt(path, "bmp", bitmapPixelsFitTheFile);
  if (extension == u"png") return loadWithQt(path, "png", pngChunksFitTheFile);
  fail(PictureProblem::WrongExtension);
}

}  // namespace

QImage loadPicture(const QString& path, QSize box) {
  try {
    return decodeByExtension(path, box);
  } catch (const DecodeFailure& failure) {
    throw PictureError(path, failure.reason());
  } catch (const std::bad_alloc&) {
    throw PictureError(path, reasonText(PictureProblem::NoMemory));
  }
}

}  // namespace pictures
