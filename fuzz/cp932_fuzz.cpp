// Decodes the input as CP932 and encodes it read as UTF-16.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "platform/cp932.h"

namespace {

// Counts code points: a high surrogate followed by a low one counts once, any other unit once, so
// a letter and one emoji give 2 from size 3.
qsizetype codePoints(const QString& text) {
  qsizetype count = 0;
  for (qsizetype i = 0; i < text.size(); ++i, ++count) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
  }
  return count;
}

void decodeBytes(const QByteArray& bytes) {
  const QString text = platform::decodeCp932(bytes);
  fuzzCheck(text.count(u'\n') == bytes.count('\n'), "each 0x0A byte is one line break");
  fuzzCheck(text.size() <= bytes.size(), "no byte gives more than one character");
  // A replacement character shows bytes without a CP932 form; such text cannot round-trip, so the
  // round trip is checked only without one.
  if (text.contains(QChar(0xFFFD))) return;
  const std::optional<QByteArray> written = platform::encodeCp932(text);
  fuzzCheck(written.has_value(), "valid CP932 text can be written");
  fuzzCheck(platform::decodeCp932(*written) == text, "written text reads back");
}

void encodeText(const QString& text) {
  const std::optional<QByteArray> written = platform::encodeCp932(text);
  const QByteArray replaced = platform::encodeCp932Replacing(text);
  if (written) {
    fuzzCheck(replaced == *written, "replacing changes nothing in writable text");
    fuzzCheck(platform::decodeCp932(*written).size() == text.size(), "no character dropped");
  }
  // The replacing encoder writes one character or '?' per code point, so a whole surrogate pair
  // decodes back to one character.
  fuzzCheck(platform::decodeCp932(replaced).size() == codePoints(text),
            "one character or '?' for each character");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  decodeBytes(bytes);
  // The same bytes as UTF-16 units; an odd last byte is dropped.
  encodeText(
      QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2));
  return 0;
}
