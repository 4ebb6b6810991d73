#pragma once

#include <gtest/gtest.h>
#include <QFile>
#include <QString>

#include "platform/cp932.h"

// A settings file with the given text, in CP932, in the program folder (ending with '/').
inline void writeSettings(const QString& folder, const QString& ini) {
  QFile file(folder + QStringLiteral("PochiponSW.ini"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(*platform::encodeCp932(ini));
}

// A settings file in the given program folder that holds the options as the window is
// designed (press reaction, no filters, no event option, eight switches), so that a
// window started there shows them.
inline void writeDesignSettings(const QString& folder) {
  writeSettings(folder, QStringLiteral("[反応]\r\n押して=1\r\n放して=0\r\n"
                                       "[手ぶれ]\r\n使用する=0\r\n無視する時間=1\r\n"
                                       "[放す]\r\n使用する=0\r\n放すまでの時間=1\r\n"
                                       "[イベント]\r\n使用する=0\r\n"
                                       "[サウンド]\r\n使用する=0\r\n"
                                       "[スイッチ]\r\n数= 8\r\n"));
}
