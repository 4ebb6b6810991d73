#pragma once

// What the user is told about a settings or notes file that could not be read or saved.

#include <QString>

namespace platform {

// "ファイル <path> は開けません": a file that is there but is not read.
QString cannotOpenMessage(const QString& path);
// The same for a file over the size that is read, naming that size.
QString tooLargeMessage(const QString& path, qint64 largestBytes);
// "<path> に書き込めません": the settings file was not saved.
QString cannotWriteMessage(const QString& path);
// "ファイル <path> を作成できません": a notes file was not saved.
QString cannotCreateMessage(const QString& path);

}  // namespace platform
