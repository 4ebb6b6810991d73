#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// Code page 932 (Windows Shift-JIS), the encoding of the settings and notes files.
// Decoding never fails: a byte sequence that is not CP932 becomes U+FFFD.
QString decodeCp932(const QByteArray& bytes);
// std::nullopt when some character has no CP932 form.
std::optional<QByteArray> encodeCp932(const QString& text);

}  // namespace platform
