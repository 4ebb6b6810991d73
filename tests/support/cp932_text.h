#pragma once

// CP932 bytes as the program's files hold them, made and read with the C library's own
// converter, independent of the program's codec.

#include <QByteArray>
#include <QString>
#include <optional>

namespace test_support {

// The text's CP932 bytes; a test failure, and no bytes, if CP932 cannot hold it.
QByteArray toCp932(const QString& text);
// The text of CP932 bytes; nothing if they are not valid CP932.
std::optional<QString> fromCp932(const QByteArray& bytes);
// The whole file decoded; nothing if it is missing or not valid CP932.
std::optional<QString> readCp932File(const QString& path);

}  // namespace test_support
