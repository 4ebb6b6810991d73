#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// Code page 932 (Windows Shift-JIS), the encoding of the settings and notes files.
// Decoding never fails: a byte sequence that is not CP932 becomes U+FFFD.
QString decodeCp932(const QByteArray& bytes);
// std::nullopt when some character has no CP932 form. Characters that would only come
// back as a different one ("¥" as a backslash, "‾" as "~") count as having none; the
// JIS forms of a few signs ("〜", "−", "—", "‖", "¢", "£", "¬") are written as their
// CP932 full-width twins.
std::optional<QByteArray> encodeCp932(const QString& text);
// As encodeCp932, with '?' for each character that has no CP932 form.
QByteArray encodeCp932Replacing(const QString& text);

}  // namespace platform
