#pragma once

// Loading several switch pictures at once, as a start with photos on every panel does:
// the decoding, which is nearly all of that start's time, runs on every core.

#include <QImage>
#include <QSize>
#include <QString>
#include <exception>
#include <vector>

namespace pictures {

struct PictureRequest {
  QString path;
  QSize box;
};

// The picture, or what its load threw (a PictureError for a file that cannot be shown).
struct LoadedPicture {
  QImage image;
  std::exception_ptr error;
};

// loadPicture for each request, the results in the order asked. Returns once all are done.
std::vector<LoadedPicture> loadPictures(const std::vector<PictureRequest>& requests);

}  // namespace pictures
