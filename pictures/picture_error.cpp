#include "pictures/picture_error.h"

namespace pictures {

PictureError::PictureError(const QString& path, const QString& reason)
    : std::runtime_error(
          QStringLiteral("画像を読み込めません: %1\n%2").arg(path, reason).toStdString()),
      path_(path) {}

DecodeFailure::DecodeFailure(const QString& reason) : std::runtime_error(reason.toStdString()) {}

}  // namespace pictures
