#pragma once

#include <QSize>
#include <QString>
#include <stdexcept>

namespace pictures {

// Why a picture cannot be shown, told to the user in one short Japanese sentence.
enum class PictureProblem {
  Unreadable,      // the file cannot be opened or read
  WrongExtension,  // not a kind of file the boxes show
  NotAPicture,     // its bytes are not a picture of the kind its extension names
  Damaged,         // damaged or cut short
  TooLarge,
  NoMemory,
};

// A picture that cannot be shown. what() is a UTF-8 message naming the file and the
// reason, fit for the application's default exception display.
class PictureError : public std::runtime_error {
 public:
  PictureError(const QString& path, const QString& reason);
  const QString& path() const { return path_; }

 private:
  QString path_;
};

// Raised by the decoders, which do not know the file's name; the loader turns it into a
// PictureError. The size is that of a picture too large.
class DecodeFailure : public std::runtime_error {
 public:
  explicit DecodeFailure(PictureProblem problem, QSize size = {});
  PictureProblem problem() const { return problem_; }
  QString reason() const { return QString::fromUtf8(what()); }

 private:
  PictureProblem problem_;
};

QString reasonText(PictureProblem problem, QSize size = {});

}  // namespace pictures
