/*
 * Reads just enough of a PNG or a bitmap to compare the sizes its headers claim with the bytes the
 * device holds. The PNG check reads each chunk header and seeks past the data and CRC. The bitmap
 * check reads the file and info headers once, then does arithmetic on rows. Both return true
 * whenever the file is too odd to judge, leaving it to the decoder, and false only for a claim the
 * file cannot meet.
 */
#include "pictures/picture_structure.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

namespace pictures {

namespace {

// Every caller passes a header already checked to be long enough, so bytes at through at + 3
// exist.
std::uint32_t bigEndian32(const QByteArray& bytes, qsizetype at) {
  std::uint32_t value = 0;
  for (qsizetype i = 0; i < 4; ++i) value = value << 8 | std::uint8_t(bytes[at + i]);
  return value;
}

std::uint32_t littleEndian32(const QByteArray& bytes, qsizetype at) {
  std::uint32_t value = 0;
  for (qsizetype i = 3; i >= 0; --i) value = value << 8 | std::uint8_t(bytes[at + i]);
  return value;
}

std::uint16_t littleEndian16(const QByteArray& bytes, qsizetype at) {
  return std::uint16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8);
}

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype kPngSignatureLength = 8;
constexpr qsizetype kChunkHeaderLength = 8;  // the data's length, then the chunk's type
constexpr qsizetype kChunkCrcLength = 4;
// The PNG format limits a chunk's length to 2^31 - 1.
constexpr std::uint32_t kLongestChunk = 0x7FFFFFFF;

constexpr qsizetype kBitmapFileHeaderLength = 14;
constexpr std::uint32_t kCoreHeaderLength = 12;  // the oldest header: 16-bit sizes
constexpr qsizetype kInfoHeaderLength = 40;
enum BitmapCompression : std::uint32_t { Rgb = 0, BitFields = 3, AlphaBitFields = 6 };

bool isPixelDepth(int bits) {
  switch (bits) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool pngChunksFitTheFile(QIODevice& file) {
  // A file that does not start with the signature passes here; Qt's reader, with content sniffing
  // off, refuses it later.
  if (file.read(kPngSignatureLength) != QByteArray(kPngSignature, kPngSignatureLength)) return true;
  for (;;) {
    const QByteArray header = file.read(kChunkHeaderLength);
    if (header.size() < kChunkHeaderLength) return true;
    const std::uint32_t length = bigEndian32(header, 0);
    // Only the data length is compared with what is left after the header. For example, a chunk
    // claiming 1000 bytes with 500 left fails, while a chunk that has its data but no CRC passes.
    if (length > kLongestChunk || qint64(length) > file.size() - file.pos()) return false;
    if (header.sliced(4) == "IEND") return true;
    // A failed seek ends the walk undecided, not as a failure.
    if (!file.seek(file.pos() + length + kChunkCrcLength)) return true;
  }
}

bool bitmapPixelsFitTheFile(QIODevice& file) {
  const qint64 start = file.pos();
  const QByteArray header = file.read(kBitmapFileHeaderLength + kInfoHeaderLength);
  if (header.size() < kBitmapFileHeaderLength + 4 || !header.startsWith("BM")) return true;
  const std::uint32_t pixelOffset = littleEndian32(header, 10);
  const std::uint32_t infoLength = littleEndian32(header, kBitmapFileHeaderLength);

  std::int64_t width = 0, height = 0;
  int bits = 0;
  std::uint32_t compression = Rgb;
  if (infoLength == kCoreHeaderLength) {
    // The core header's 16-bit fields end at byte 26, so a read of that length is enough.
    if (header.size() < kBitmapFileHeaderLength + kCoreHeaderLength) return true;
    width = littleEndian16(header, 18);
    height = littleEndian16(header, 20);
    bits = littleEndian16(header, 24);
  } else {
    if (header.size() < kBitmapFileHeaderLength + kInfoHeaderLength) return true;
    width = std::int32_t(littleEndian32(header, 18));
    height = std::abs(std::int64_t(std::int32_t(littleEndian32(header, 22))));  // < 0: top down
    bits = littleEndian16(header, 28);
    compression = littleEndian32(header, 30);
  }
  if (width <= 0 || height == 0 || !isPixelDepth(bits)) return true;
  if (compression != Rgb && compression != BitFields && compression != AlphaBitFields) return true;

  // Rows are padded to four bytes; the last row's padding may be left out. Divided rather
  // than multiplied out: the largest sizes a header can claim overflow 64 bits.
  const std::int64_t rowBits = width * bits;
  // Example: width 3 at 24 bits gives rowBits 72, stride (72 + 31) / 32 * 4 = 12 and lastRow 9.
  // Two rows then need available ≥ 9 and (available − 9) / 12 ≥ 1, that is, at least 21 bytes.
  const std::int64_t stride = (rowBits + 31) / 32 * 4;
  const std::int64_t lastRow = (rowBits + 7) / 8;
  // pixelOffset is taken from the header as it stands; an offset past the end makes this negative,
  // and the check then fails.
  const std::int64_t available = file.size() - start - std::int64_t(pixelOffset);
  return available >= lastRow && height - 1 <= (available - lastRow) / stride;
}

}  // namespace pictures
