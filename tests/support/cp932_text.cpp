/*
 * Converts text between CP932 and UTF-8 through iconv, apart from the program's codec. toCp932
 * fails the test when the text has no CP932 form, and the two readers return nothing for bytes
 * that are not valid CP932 or a file that cannot be opened.
 */
#include "tests/support/cp932_text.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <QFile>

namespace test_support {

namespace {

std::optional<QByteArray> convert(const QByteArray& input, const char* to, const char* from) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // The whole conversion runs in one call, so the buffer gets four bytes per input byte plus 16.
  // If that is too small, iconv reports an error and nothing is returned.
  QByteArray output(input.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(input.constData());
  size_t inLeft = static_cast<size_t>(input.size());
  char* out = output.data();
  size_t outLeft = static_cast<size_t>(output.size());
  const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
  iconv_close(converter);
  // An invalid or cut-off sequence, or input left unconverted, gives nothing rather than partial
  // text.
  if (result == static_cast<size_t>(-1) || inLeft != 0) return std::nullopt;
  // Drops the unused tail of the buffer.
  output.truncate(output.size() - static_cast<qsizetype>(outLeft));
  return output;
}

}  // namespace

QByteArray toCp932(const QString& text) {
  const std::optional<QByteArray> bytes = convert(text.toUtf8(), "CP932", "UTF-8");
  EXPECT_TRUE(bytes.has_value()) << "CP932 cannot hold " << text.toStdString();
  return bytes.value_or(QByteArray());
}

std::optional<QString> fromCp932(const QByteArray& bytes) {
  const std::optional<QByteArray> utf8 = convert(bytes, "UTF-8", "CP932");
  if (!utf8) return std::nullopt;
  return QString::fromUtf8(*utf8);
}

std::optional<QString> readCp932File(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return fromCp932(file.readAll());
}

}  // namespace test_support
