// Loads a file as a switch picture: the first byte picks its extension, the rest is the file.
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "pictures/jpeg_decoder.h"
#include "pictures/picture_error.h"
#include "pictures/picture_loader.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The first input byte picks one of these three names modulo three, so the loader is tried on each
// extension.
const QString kNames[] = {u"picture.jpg"_s, u"picture.bmp"_s, u"picture.png"_s};
// A switch panel's box.
constexpr QSize kBox(183, 123);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Empty input has no byte to pick the name.
  if (size == 0) return 0;
  static const QTemporaryDir folder;
  const QString path = folder.filePath(kNames[data[0] % std::size(kNames)]);
  {
    QFile file(path);
    fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the picture is written");
    file.write(reinterpret_cast<const char*>(data + 1), static_cast<qint64>(size - 1));
  }
  // Loading either gives a non-null image within kMaxPicturePixels in a format the panels draw, or
  // throws PictureError naming this path; a broken check aborts.
  try {
    const QImage image = pictures::loadPicture(path, kBox);
    fuzzCheck(!image.isNull(), "a picture loaded has pixels");
    fuzzCheck(qint64(image.width()) * image.height() <= pictures::kMaxPicturePixels,
              "no picture over the limit is loaded");
    const QImage::Format format = image.format();
    fuzzCheck(format == QImage::Format_RGB888 || format == QImage::Format_RGB32 ||
                  format == QImage::Format_ARGB32_Premultiplied,
              "a picture comes in a format the panels draw");
  } catch (const pictures::PictureError& error) {
    fuzzCheck(error.path() == path, "the error names the file");
  }
  return 0;
}
