#include "pictures/picture_loader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

#include "pictures/jpeg_decoder.h"
#include "pictures/picture_error.h"
#include "pictures/picture_structure.h"
#include "tests/support/jpeg_writer.h"
#include "tests/support/qstring_printer.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using test_pictures::JpegKind;

const QSize kBox(183, 123);
const QSize kPictureSize(320, 240);
// 320 × 240 at the smallest n/8 reaching 183 × 123: n = 5.
const QSize kScaledForBox(200, 150);

const QRgb kTopLeft = qRgb(220, 30, 30);
const QRgb kTopRight = qRgb(30, 200, 60);
const QRgb kBottomLeft = qRgb(40, 50, 210);
const QRgb kBottomRight = qRgb(230, 220, 40);

// Four quadrants: wrong row order, mirrored rows or wrong colour handling all show.
// Grain makes the file large without moving a quadrant's average colour.
QImage quadrants(QSize size = kPictureSize, int grain = 0) {
  QImage image(size, QImage::Format_RGB32);
  const int w = size.width(), h = size.height();
  std::srand(7);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const QRgb colour =
          y < h / 2 ? (x < w / 2 ? kTopLeft : kTopRight) : (x < w / 2 ? kBottomLeft : kBottomRight);
      const int shift = grain ? std::rand() % (2 * grain + 1) - grain : 0;
      image.setPixel(x, y,
                     qRgb(qRed(colour) + shift, qGreen(colour) + shift, qBlue(colour) + shift));
    }
  return image;
}

QByteArray encodeWithQt(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

int bitmapBitsPerPixel(const QByteArray& bmp) { return quint8(bmp[28]) | quint8(bmp[29]) << 8; }

QByteArray bitmap8() {
  QImage indexed = quadrants().convertToFormat(QImage::Format_Indexed8);
  indexed.setColorCount(256);  // with 16 colours or fewer the writer would choose 4 bits
  const QByteArray bytes = encodeWithQt(indexed, "bmp");
  EXPECT_EQ(bitmapBitsPerPixel(bytes), 8);
  return bytes;
}

QByteArray bitmap24() {
  const QByteArray bytes = encodeWithQt(quadrants(), "bmp");
  EXPECT_EQ(bitmapBitsPerPixel(bytes), 24);
  return bytes;
}

// A bitmap whose header claims a size its data does not have.
QByteArray bitmapClaiming(quint32 width, quint32 height) {
  QByteArray bytes = encodeWithQt(quadrants(QSize(16, 16)), "bmp");
  const struct {
    int offset;
    quint32 length;
  } fields[] = {{18, width}, {22, height}};  // 32-bit little-endian
  for (const auto& field : fields) {
    for (int i = 0; i < 4; ++i) bytes[field.offset + i] = char((field.length >> (8 * i)) & 0xFF);
  }
  return bytes;
}

// The length a bitmap's file needs for every row of pixels its header claims.
qint64 claimedBitmapLength(const QByteArray& bmp) {
  const auto field = [&](int offset) {
    return qint64(quint8(bmp[offset]) | quint8(bmp[offset + 1]) << 8 |
                  quint8(bmp[offset + 2]) << 16 | qint64(quint8(bmp[offset + 3])) << 24);
  };
  const qint64 stride = (field(18) * bitmapBitsPerPixel(bmp) + 31) / 32 * 4;
  return field(10) + stride * std::abs(qint32(field(22)));  // a top-down one's is negative
}

// 24-bit rows of 15 pixels take 45 bytes and are padded to 48.
QByteArray paddedBitmap() { return encodeWithQt(quadrants(QSize(15, 16)), "bmp"); }

// A bitmap whose pixels start past its end.
QByteArray bitmapWithPixelsPastTheEnd() {
  QByteArray bytes = encodeWithQt(quadrants(QSize(16, 16)), "bmp");
  const quint32 offset = quint32(bytes.size()) + 1;
  for (int i = 0; i < 4; ++i) bytes[10 + i] = char((offset >> (8 * i)) & 0xFF);
  return bytes;
}

// The oldest bitmap header, with 16-bit sizes: 4000 × 4000 at 24 bits over no pixels.
QByteArray coreHeaderBitmapClaimingMore() {
  QByteArray bytes("BM", 2);
  const auto put = [&](quint32 value, int length) {
    for (int i = 0; i < length; ++i) bytes.append(char((value >> (8 * i)) & 0xFF));
  };
  put(26 + 12, 4);  // the file's length
  put(0, 4);
  put(26, 4);  // where the pixels start
  put(12, 4);  // the header's length
  put(4000, 2), put(4000, 2), put(1, 2), put(24, 2);
  return bytes + QByteArray(12, '\x40');
}

quint32 crc32(const QByteArray& bytes) {
  quint32 crc = 0xFFFFFFFF;
  for (const char byte : bytes) {
    crc ^= quint8(byte);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// A PNG whose header chunk claims width × height pixels, its checksum made to match.
QByteArray pngClaiming(quint32 width, quint32 height) {
  QByteArray bytes = encodeWithQt(quadrants(QSize(16, 16)), "png");
  const auto putBigEndian = [&](int offset, quint32 value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = char((value >> (8 * (3 - i))) & 0xFF);
  };
  putBigEndian(16, width);  // after the signature, the chunk's length and its type "IHDR"
  putBigEndian(20, height);
  putBigEndian(29, crc32(bytes.mid(12, 17)));  // over the type and the 13 bytes of data
  return bytes;
}

QByteArray pngChunk(const char* type, const QByteArray& data, quint32 claimedLength) {
  QByteArray chunk;
  for (int i = 3; i >= 0; --i) chunk.append(char((claimedLength >> (8 * i)) & 0xFF));
  const QByteArray typed = QByteArray(type) + data;
  chunk += typed;
  const quint32 crc = crc32(typed);
  for (int i = 3; i >= 0; --i) chunk.append(char((crc >> (8 * i)) & 0xFF));
  return chunk;
}

// A whole 16 × 12 PNG with a text chunk put in before its end chunk, after the pixels.
QByteArray pngWithText(const QByteArray& text, std::optional<quint32> claimedLength = {}) {
  QByteArray bytes = encodeWithQt(quadrants(QSize(16, 12)), "png");
  const QByteArray data = "Comment" + QByteArray(1, '\0') + text;
  return bytes.insert(bytes.size() - 12,
                      pngChunk("tEXt", data, claimedLength.value_or(quint32(data.size()))));
}

// As it came to light: a few bytes of text whose chunk claims 1,845,493,797 of them.
QByteArray pngWithLyingText() {
  QByteArray bytes = pngWithText("x", 1'845'493'797);
  bytes.chop(12 + 4);  // no end chunk after it, nor the text's own checksum
  return bytes;
}

QByteArray jpeg(JpegKind kind) { return test_pictures::encodeJpeg(quadrants(), kind); }

// Several reads of the decoder's 64 KiB blocks, in the scan and in skipped segments.
QByteArray largeGrainy() {
  const QByteArray bytes =
      test_pictures::encodeJpeg(quadrants(QSize(1600, 1200), 3), JpegKind::Baseline);
  EXPECT_GT(bytes.size(), 4 * 65536);
  return bytes;
}

QByteArray withLongSegments() {
  return test_pictures::encodeJpeg(quadrants(), JpegKind::Baseline, 3);
}

QByteArray firstHalf(QByteArray bytes) { return bytes.left(bytes.size() / 2); }

// An end-of-image marker written over the middle of the scan data.
QByteArray markerInScan() {
  QByteArray bytes = jpeg(JpegKind::Baseline);
  bytes[bytes.size() / 2] = char(0xFF);
  bytes[bytes.size() / 2 + 1] = char(0xD9);
  return bytes;
}

QByteArray declaredSize(int width, int height) {
  QByteArray bytes = test_pictures::encodeJpeg(quadrants(QSize(16, 16)), JpegKind::Baseline);
  test_pictures::setFrameSize(bytes, width, height);
  return bytes;
}

enum class Colours { Rgb, Gray };

struct PictureCase {
  const char* name;
  const char* fileName;
  std::function<QByteArray()> contents;  // empty: no file at all
  std::optional<QSize> loadedSize;       // empty: a PictureError is expected
  pictures::PictureProblem problem = pictures::PictureProblem::Damaged;
  QSize refusedSize = {};  // of a picture too large
  Colours colours = Colours::Rgb;
  // The file is lengthened with zeros to the length its bitmap header claims: a hole in
  // the file, so a large picture costs the test no disk.
  bool lengthenedToItsClaim = false;
};

std::ostream& operator<<(std::ostream& out, const PictureCase& c) { return out << c.name; }

using Problem = pictures::PictureProblem;

const PictureCase kCases[] = {
    {"baseline", "baseline.jpg", [] { return jpeg(JpegKind::Baseline); }, kScaledForBox},
    {"progressive", "progressive.jpg", [] { return jpeg(JpegKind::Progressive); }, kScaledForBox},
    {"grayscale",
     "gray.jpg",
     [] { return jpeg(JpegKind::Grayscale); },
     kScaledForBox,
     {},
     {},
     Colours::Gray},
    {"cmyk_adobe_inverted", "cmyk.jpg", [] { return jpeg(JpegKind::CmykAdobe); }, kScaledForBox},
    {"ycck_adobe_inverted", "ycck.jpg", [] { return jpeg(JpegKind::YcckAdobe); }, kScaledForBox},
    {"cmyk_without_adobe_marker", "plain_cmyk.jpg", [] { return jpeg(JpegKind::CmykPlain); },
     kScaledForBox},
    {"larger_than_read_blocks", "large.jpg", largeGrainy, kScaledForBox},
    {"long_segments_skipped", "segments.jpg", withLongSegments, kScaledForBox},
    {"truncated_after_several_blocks", "large_truncated.jpg",
     [] { return firstHalf(largeGrainy()); }, std::nullopt, Problem::Damaged},
    {"truncated_inside_long_segment", "segments_truncated.jpg",
     [] { return withLongSegments().left(100000); }, std::nullopt, Problem::Damaged},
    {"upper_case_jpg", "UPPER.JPG", [] { return jpeg(JpegKind::Baseline); }, kScaledForBox},
    {"mixed_case_jpeg", "mixed.JpEg", [] { return jpeg(JpegKind::Baseline); }, kScaledForBox},
    {"smaller_than_box_is_scaled_up", "tiny.jpg",
     [] { return test_pictures::encodeJpeg(quadrants(QSize(64, 48)), JpegKind::Baseline); },
     QSize(128, 96)},
    {"exactly_100_megapixels_is_not_refused_for_size", "edge.jpg",
     [] { return declaredSize(10000, 10000); }, std::nullopt, Problem::Damaged},
    {"over_100_megapixels", "huge.jpg", [] { return declaredSize(10001, 10000); }, std::nullopt,
     Problem::TooLarge, QSize(10001, 10000)},
    {"truncated", "truncated.jpg", [] { return firstHalf(jpeg(JpegKind::Baseline)); }, std::nullopt,
     Problem::Damaged},
    {"truncated_progressive", "truncated_progressive.jpg",
     [] { return firstHalf(jpeg(JpegKind::Progressive)); }, std::nullopt, Problem::Damaged},
    {"header_only", "header_only.jpg", [] { return jpeg(JpegKind::Baseline).left(200); },
     std::nullopt},
    {"marker_inside_scan", "damaged.jpg", markerInScan, std::nullopt},
    {"garbage_named_jpg", "garbage.jpg", [] { return QByteArray(5000, 'x'); }, std::nullopt,
     Problem::NotAPicture},
    {"empty_jpg", "empty.jpg", [] { return QByteArray(); }, std::nullopt},
    {"bitmap_named_jpg", "bitmap.jpg", bitmap24, std::nullopt, Problem::NotAPicture},
    {"missing_jpg", "missing.jpg", nullptr, std::nullopt, Problem::Unreadable},
    {"bitmap_8_bit", "eight.bmp", bitmap8, kPictureSize},
    {"bitmap_24_bit", "twentyfour.bmp", bitmap24, kPictureSize},
    {"upper_case_bmp", "UPPER.BMP", bitmap24, kPictureSize},
    // A header claiming more pixels than follow it is refused before anything is allocated
    // for them, however few megapixels it claims.
    {"bitmap_claiming_400_megapixels", "huge.bmp", [] { return bitmapClaiming(20000, 20000); },
     std::nullopt, Problem::Damaged},
    {"bitmap_claiming_40_megapixels_over_256_pixels", "lying.bmp",
     [] { return bitmapClaiming(8000, 5000); }, std::nullopt, Problem::Damaged},
    {"bitmap_claiming_a_row_more_than_it_has", "row_short.bmp",
     [] { return bitmapClaiming(16, 17); }, std::nullopt, Problem::Damaged},
    {"bitmap_with_pixels_past_its_end", "offset.bmp", bitmapWithPixelsPastTheEnd, std::nullopt,
     Problem::Damaged},
    {"bitmap_with_old_header_claiming_more", "core.bmp", coreHeaderBitmapClaimingMore, std::nullopt,
     Problem::Damaged},
    {"bitmap_without_its_last_row_padding", "unpadded.bmp",
     [] { return paddedBitmap().chopped(3); }, QSize(15, 16)},
    {"bitmap_short_of_its_last_pixel", "short.bmp", [] { return paddedBitmap().chopped(4); },
     std::nullopt, Problem::Damaged},
    {"bitmap_just_over_100_megapixels", "over.bmp", [] { return bitmapClaiming(10001, 10000); },
     std::nullopt, Problem::TooLarge, QSize(10001, 10000), Colours::Rgb, true},
    {"top_down_bitmap_just_over_100_megapixels", "over_top_down.bmp",
     [] { return bitmapClaiming(10001, quint32(-10000)); }, std::nullopt, Problem::TooLarge,
     QSize(10001, 10000), Colours::Rgb, true},
    {"bitmap_cut_short", "cut.bmp", [] { return bitmap24().left(40); }, std::nullopt},
    {"jpeg_named_bmp", "photo.bmp", [] { return jpeg(JpegKind::Baseline); }, std::nullopt,
     Problem::NotAPicture},
    {"garbage_named_bmp", "garbage.bmp", [] { return QByteArray(5000, 'x'); }, std::nullopt,
     Problem::NotAPicture},
    {"missing_bmp", "missing.bmp", nullptr, std::nullopt, Problem::Unreadable},
    {"png", "picture.png", [] { return encodeWithQt(quadrants(), "png"); }, kPictureSize},
    {"upper_case_png", "PICTURE.PNG", [] { return encodeWithQt(quadrants(), "png"); },
     kPictureSize},
    {"bitmap_named_png", "bitmap.png", bitmap24, std::nullopt, Problem::NotAPicture},
    {"png_with_text_chunk_claiming_1845493797_bytes", "lying_text.png", pngWithLyingText,
     std::nullopt, Problem::Damaged},
    {"png_with_text_chunk_one_byte_longer_than_the_file", "long_text.png",
     // its data, its checksum and the end chunk after it, and one byte more
     [] { return pngWithText("a note", quint32(8 + 6 + 4 + 12 + 1)); }, std::nullopt,
     Problem::Damaged},
    {"png_cut_inside_its_pixels", "cut.png",
     [] { return encodeWithQt(quadrants(), "png").chopped(200); }, std::nullopt, Problem::Damaged},
    {"png_with_large_real_text", "text.png", [] { return pngWithText(QByteArray(300'000, 't')); },
     QSize(16, 12)},
    {"png_just_over_100_megapixels", "over.png", [] { return pngClaiming(10000, 10001); },
     std::nullopt, Problem::TooLarge, QSize(10000, 10001)},
    {"other_extension", "picture.gif", [] { return encodeWithQt(quadrants(), "png"); },
     std::nullopt, Problem::WrongExtension},
    {"no_extension", "picture", [] { return jpeg(JpegKind::Baseline); }, std::nullopt,
     Problem::WrongExtension},
};

class PictureFiles : public testing::TestWithParam<PictureCase> {
 protected:
  static void SetUpTestSuite() {
    folder_ = new QTemporaryDir;
    for (const PictureCase& c : kCases) {
      if (!c.contents) continue;
      QFile file(folder_->filePath(QString::fromUtf8(c.fileName)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      const QByteArray bytes = c.contents();
      file.write(bytes);
      if (c.lengthenedToItsClaim) {
        ASSERT_TRUE(file.resize(claimedBitmapLength(bytes)));
      }
    }
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static QString pathOf(const PictureCase& c) {
    return folder_->filePath(QString::fromUtf8(c.fileName));
  }

 private:
  static QTemporaryDir* folder_;
};
QTemporaryDir* PictureFiles::folder_ = nullptr;

void expectNear(QRgb actual, QRgb expected, const char* where) {
  constexpr int kTolerance = 12;
  EXPECT_NEAR(qRed(actual), qRed(expected), kTolerance) << where;
  EXPECT_NEAR(qGreen(actual), qGreen(expected), kTolerance) << where;
  EXPECT_NEAR(qBlue(actual), qBlue(expected), kTolerance) << where;
}

QRgb asGray(QRgb colour) {
  const int g = qGray(colour);
  return qRgb(g, g, g);
}

TEST_P(PictureFiles, LoadsOrRaisesThePictureError) {
  const PictureCase& c = GetParam();
  const QString path = pathOf(c);
  if (!c.loadedSize) {
    try {
      pictures::loadPicture(path, kBox);
      ADD_FAILURE() << "loaded without error";
    } catch (const pictures::PictureError& error) {
      // The file and one short reason in Japanese, never a decoder's own English text.
      EXPECT_EQ(QString::fromUtf8(error.what()),
                u"画像を読み込めません: "_s + path + u'\n' +
                    pictures::reasonText(c.problem, c.refusedSize));
      EXPECT_EQ(error.path(), path);
    }
    return;
  }
  const QImage image = pictures::loadPicture(path, kBox);
  ASSERT_EQ(image.size(), *c.loadedSize);
  EXPECT_TRUE(image.format() == QImage::Format_RGB888 || image.format() == QImage::Format_RGB32)
      << image.format();
  const auto expected = [&](QRgb colour) {
    return c.colours == Colours::Gray ? asGray(colour) : colour;
  };
  const int w = image.width(), h = image.height();
  expectNear(image.pixel(w / 4, h / 4), expected(kTopLeft), "top left");
  expectNear(image.pixel(3 * w / 4, h / 4), expected(kTopRight), "top right");
  expectNear(image.pixel(w / 4, 3 * h / 4), expected(kBottomLeft), "bottom left");
  expectNear(image.pixel(3 * w / 4, 3 * h / 4), expected(kBottomRight), "bottom right");
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureFiles, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The layout checks themselves, since Qt's reader refuses these files as damaged too, but
// only once it has allocated what their headers claim.
TEST(PictureStructure, ClaimsBeyondTheFileAreFoundBeforeAnyDecoder) {
  const struct {
    const char* name;
    QByteArray bytes;
    bool (*fitsTheFile)(QIODevice&);
    bool fits;
  } cases[] = {
      {"png lying text", pngWithLyingText(), pictures::pngChunksFitTheFile, false},
      {"png text one byte too long", pngWithText("a note", 8 + 6 + 4 + 12 + 1),
       pictures::pngChunksFitTheFile, false},
      {"png chunk over 2^31 bytes", pngWithText("a note", 0x80000000u),
       pictures::pngChunksFitTheFile, false},
      {"png whole", pngWithText("a note"), pictures::pngChunksFitTheFile, true},
      {"png without end chunk", pngWithText("a note").chopped(12), pictures::pngChunksFitTheFile,
       true},
      {"not a png", bitmap24(), pictures::pngChunksFitTheFile, true},
      {"bitmap lying", bitmapClaiming(8000, 5000), pictures::bitmapPixelsFitTheFile, false},
      {"bitmap lying top down", bitmapClaiming(16, quint32(-17)), pictures::bitmapPixelsFitTheFile,
       false},
      {"bitmap whole top down", bitmapClaiming(16, quint32(-16)), pictures::bitmapPixelsFitTheFile,
       true},
      {"bitmap claiming the largest sizes", bitmapClaiming(0x7FFFFFFF, 0x7FFFFFFF),
       pictures::bitmapPixelsFitTheFile, false},
      {"bitmap old header lying", coreHeaderBitmapClaimingMore(), pictures::bitmapPixelsFitTheFile,
       false},
      {"bitmap whole", bitmap8(), pictures::bitmapPixelsFitTheFile, true},
      {"not a bitmap", encodeWithQt(quadrants(), "png"), pictures::bitmapPixelsFitTheFile, true},
      {"bitmap header cut short", bitmap24().left(20), pictures::bitmapPixelsFitTheFile, true},
  };
  for (const auto& c : cases) {
    QByteArray bytes = c.bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(c.fitsTheFile(buffer), c.fits) << c.name;
  }
}

// 36 megapixels need 144 MB as 32-bit pixels, more than Qt's reader would take on its own.
TEST(PictureLimit, PngsUpToTheJpegLimitLoad) {
  QTemporaryDir folder;
  const QString path = folder.filePath("large.png");
  {
    QImage large(6000, 6000, QImage::Format_RGB32);
    large.fill(kTopRight);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encodeWithQt(large, "png"));
  }
  const QImage image = pictures::loadPicture(path, kBox);
  ASSERT_EQ(image.size(), QSize(6000, 6000));
  expectNear(image.pixel(3000, 3000), kTopRight, "centre");
}

// Over what Qt's reader would take on its own, under the limit: read, not refused as too
// large. The pixels are a hole in the file, read as black.
TEST(PictureLimit, BitmapsUnderTheJpegLimitAreNotTooLarge) {
  QTemporaryDir folder;
  const QString path = folder.filePath("large.bmp");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray header = bitmapClaiming(8000, 5000);
    file.write(header);
    ASSERT_TRUE(file.resize(claimedBitmapLength(header)));
  }
  EXPECT_EQ(pictures::loadPicture(path, kBox).size(), QSize(8000, 5000));
}

// Nothing but a regular file is read: a FIFO would wait for a writer for ever, a device
// would never end.
TEST(PictureFilesNotRegular, AreUnreadable) {
  QTemporaryDir folder;
  const QString fifo = folder.filePath("fifo.jpg");
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  const QString zero = folder.filePath("zero.bmp");
  ASSERT_TRUE(QFile::link("/dev/zero", zero));
  const QString dir = folder.filePath("folder.jpg");
  ASSERT_TRUE(QDir(folder.path()).mkdir("folder.jpg"));
  for (const QString& path : {fifo, zero, dir}) {
    try {
      pictures::loadPicture(path, kBox);
      ADD_FAILURE() << "loaded " << path.toStdString();
    } catch (const pictures::PictureError& error) {
      EXPECT_EQ(QString::fromUtf8(error.what()), u"画像を読み込めません: "_s + path + u'\n' +
                                                     pictures::reasonText(Problem::Unreadable));
    }
  }
}

// The reasons are the user's language; the decoders' own texts never show.
TEST(PictureReasons, AreShortJapaneseSentences) {
  for (const Problem problem : {Problem::Unreadable, Problem::WrongExtension, Problem::NotAPicture,
                                Problem::Damaged, Problem::TooLarge, Problem::NoMemory}) {
    const QString text = pictures::reasonText(problem, QSize(12000, 9000));
    EXPECT_TRUE(text.endsWith(u"。"_s)) << text.toStdString();
    EXPECT_LT(text.size(), 60) << text.toStdString();
    QString withoutNames = text;
    for (const char* name : {"JPEG", "PNG"}) withoutNames.remove(QLatin1String(name));
    EXPECT_FALSE(withoutNames.contains(QRegularExpression(u"[A-Za-z]"_s))) << text.toStdString();
  }
  EXPECT_TRUE(
      pictures::reasonText(Problem::TooLarge, QSize(12000, 9000)).contains(u"12000 × 9000"_s));
}

struct ScaleCase {
  QSize image;
  QSize box;
  int numerator;
};

TEST(DctScale, SmallestScaleThatStillCoversTheBox) {
  const ScaleCase cases[] = {
      {{4000, 3000}, {183, 123}, 1},  // a 12-megapixel photo: an eighth is plenty
      {{1464, 984}, {183, 123}, 1},   // an eighth is exactly the box
      {{1457, 984}, {183, 123}, 1},   // 182.1 rounds up to 183
      {{1456, 984}, {183, 123}, 2},   // 182 falls short
      {{320, 240}, {183, 123}, 5},    // width decides
      {{320, 2000}, {183, 123}, 5},  {{2000, 240}, {183, 123}, 5},  // height decides
      {{183, 123}, {183, 123}, 8},   {{100, 100}, {183, 123}, 15},  // upscaled
      {{64, 48}, {183, 123}, 16},  // nothing reaches the box: the largest scale
      {{4000, 3000}, {0, 0}, 1},
  };
  for (const ScaleCase& c : cases)
    EXPECT_EQ(pictures::dctScaleNumerator(c.image, c.box), c.numerator)
        << c.image.width() << "x" << c.image.height() << " into " << c.box.width() << "x"
        << c.box.height();
}

TEST(DctScale, DecodedSizeFollowsTheBox) {
  QTemporaryDir folder;
  const QString path = folder.filePath("photo.jpg");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(jpeg(JpegKind::Progressive));
  file.close();
  const struct {
    QSize box;
    QSize decoded;
  } cases[] = {
      {{40, 30}, {40, 30}},      // 1/8
      {{41, 30}, {80, 60}},      // 2/8
      {{177, 121}, {200, 150}},  // 5/8, the other switches' box
      {{320, 240}, {320, 240}},  // 8/8
      {{400, 300}, {400, 300}},  // 10/8
      {{1000, 1000}, {640, 480}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pictures::loadPicture(path, c.box).size(), c.decoded) << c.box.width();
}

}  // namespace
