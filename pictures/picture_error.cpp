/*
 * Builds the messages the user sees about pictures. PictureError puts the path before a reason;
 * DecodeFailure stores the sentence from reasonText as its UTF-8 what(), which reason() reads
 * back.
 */
#include "pictures/picture_error.h"

using namespace Qt::Literals::StringLiterals;

namespace pictures {

PictureError::PictureError(const QString& path, const QString& reason)
    : std::runtime_error(u"画像を読み込めません: %1\n%2"_s.arg(path, reason).toStdString()),
      path_(path) {}

DecodeFailure::DecodeFailure(PictureProblem problem, QSize size)
    : std::runtime_error(reasonText(problem, size).toStdString()), problem_(problem) {}

QString reasonText(PictureProblem problem, QSize size) {
  switch (problem) {
    case PictureProblem::Unreadable:
      return u"ファイルを読み込めません。"_s;
    case PictureProblem::WrongExtension:
      return u"この種類のファイルは画像として読み込めません（JPEG、ビットマップ、PNG のみ）。"_s;
    case PictureProblem::NotAPicture:
      return u"JPEG やビットマップの画像ではないか、拡張子と中身が合っていません。"_s;
    case PictureProblem::Damaged:
      return u"ファイルが壊れているか、途中で切れています。"_s;
    case PictureProblem::TooLarge:
      return u"画像が大きすぎます（%1 × %2 ピクセル）。"_s.arg(size.width()).arg(size.height());
    case PictureProblem::NoMemory:
      return u"メモリが足りません。"_s;
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer; it gets
  // the text for damaged files.
  return u"ファイルが壊れているか、途中で切れています。"_s;
}

}  // namespace pictures
