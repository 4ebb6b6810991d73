#include "platform/file_messages.h"

using namespace Qt::Literals::StringLiterals;

namespace platform {

QString cannotOpenMessage(const QString& path) { return u"ファイル %1 は開けません"_s.arg(path); }

QString cannotWriteMessage(const QString& path) { return u"%1 に書き込めません"_s.arg(path); }

QString cannotCreateMessage(const QString& path) {
  return u"ファイル %1 を作成できません"_s.arg(path);
}

}  // namespace platform
