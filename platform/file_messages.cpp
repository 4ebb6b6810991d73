#include "platform/file_messages.h"

using namespace Qt::Literals::StringLiterals;

namespace platform {

QString cannotOpenMessage(const QString& path) { return u"ファイル %1 は開けません"_s.arg(path); }

QString tooLargeMessage(const QString& path, qint64 largestBytes) {
  return u"ファイル %1 は開けません（%2 MB より大きいファイルは読みません）"_s.arg(path).arg(
      largestBytes / (1024 * 1024));
}

QString cannotWriteMessage(const QString& path) { return u"%1 に書き込めません"_s.arg(path); }

QString cannotCreateMessage(const QString& path) {
  return u"ファイル %1 を作成できません"_s.arg(path);
}

}  // namespace platform
