#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

// Readable failure messages: texts as UTF-8, byte strings in hexadecimal.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
  *out << "bytes " << bytes.toHex(' ').toStdString();
}
