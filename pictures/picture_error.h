#pragma once

#include <QString>
#include <stdexcept>

namespace pictures {

// A picture that cannot be shown. what() is a UTF-8 message naming the file, fit for the
// application's default exception display.
class PictureError : public std::runtime_error {
 public:
  PictureError(const QString& path, const QString& reason);
  const QString& path() const { return path_; }

 private:
  QString path_;
};

// Raised by the decoders, which do not know the file's name; the loader turns it into a
// PictureError.
class DecodeFailure : public std::runtime_error {
 public:
  explicit DecodeFailure(const QString& reason);
  QString reason() const { return QString::fromUtf8(what()); }
};

}  // namespace pictures
