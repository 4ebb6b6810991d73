/*
 * Tests the CP932 conversions. decodeCp932 turns bytes into text and gives U+FFFD for each
 * sequence it cannot read. encodeCp932 gives bytes only when every character has a CP932 form that
 * decodes back to the same character, and nullopt otherwise. encodeCp932Replacing puts '?' for
 * each character without such a form. Cases are named parameters, so a failure names its case, and
 * two sweeps check every single-byte and double-byte code.
 */
#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

using platform::decodeCp932;
using platform::encodeCp932;
using platform::encodeCp932Replacing;

// With size -1 the bytes run to the first NUL; give a size to keep an embedded NUL.
QByteArray bytes(const char* text, qsizetype size = -1) { return QByteArray(text, size); }

struct DecodeCase {
  const char* name;
  QByteArray input;
  QString expected;
};

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, GivesTheText) { EXPECT_EQ(decodeCp932(GetParam().input), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cp932, DecodeTest,
    testing::Values(DecodeCase{"Empty", "", ""}, DecodeCase{"Ascii", "Ver 1.0", "Ver 1.0"},
                    DecodeCase{"BackslashAndTildeStayAscii", "C:\\a~b", "C:\\a~b"},
                    DecodeCase{"Kanji", bytes("\x94\xbd\x89\x9e"), u"反応"_s},
                    DecodeCase{"TrailByteIsBackslash", bytes("\x95\x5c\x83\x5c"), u"表ソ"_s},
                    DecodeCase{"TrailByteIsBracket", bytes("[\x83\x5d]"), u"[ゾ]"_s},
                    DecodeCase{"HalfWidthKana", bytes("\xb1\xdd"), u"ｱﾝ"_s},
                    DecodeCase{"NecSpecial", bytes("\x87\x40"), u"①"_s},
                    DecodeCase{"NecSelectedIbmExtension", bytes("\xee\xef"), u"ⅰ"_s},
                    DecodeCase{"IbmExtension", bytes("\xfa\x40"), u"ⅰ"_s},
                    DecodeCase{"UserDefinedArea", bytes("\xf0\x40"), u"\uE000"_s},
                    DecodeCase{"NulByte", bytes("a\0b", 3), QString::fromUtf16(u"a\0b", 3)},
                    DecodeCase{"LoneBytesWithNoCharacter", bytes("\x80\xa0\xfd\xfe\xff"),
                               u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"_s},
                    DecodeCase{"CutOffAtTheEnd", bytes("ab\x81"), u"ab\uFFFD"_s},
                    DecodeCase{"BadTrailByteIsReadAgain", bytes("\x81 x"), u"\uFFFD x"_s},
                    DecodeCase{"LineBreakAfterLeadByteSurvives", bytes("\x81\nA\x81\r\n"),
                               u"\uFFFD\nA\uFFFD\r\n"_s},
                    DecodeCase{"GoesOnAfterBadBytes", bytes("\xff\x94\xbd\x80\x89\x9e"),
                               u"\uFFFD反\uFFFD応"_s}),
    [](const auto& info) { return std::string(info.param.name); });

struct EncodeCase {
  const char* name;
  QString input;
  // nullopt means the text must be refused as a whole, not written in part.
  std::optional<QByteArray> expected;
};

class EncodeTest : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeTest, GivesTheBytesOrNothing) {
  EXPECT_EQ(encodeCp932(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cp932, EncodeTest,
    testing::Values(EncodeCase{"Empty", "", QByteArray()},
                    EncodeCase{"Ascii", "Ver 1.0", QByteArray("Ver 1.0")},
                    EncodeCase{"BackslashAndTilde", "C:\\a~b", QByteArray("C:\\a~b")},
                    EncodeCase{
                        "Japanese", u"「ぽちぽちテスター。」"_s,
                        bytes("\x81\x75\x82\xdb\x82\xbf\x82\xdb\x82\xbf\x83\x65\x83\x58\x83\x5e"
                              "\x81\x5b\x81\x42\x81\x76")},
                    EncodeCase{"FullWidthDigit", u"スイッチ１"_s,
                               bytes("\x83\x58\x83\x43\x83\x62\x83\x60\x82\x50")},
                    EncodeCase{"HalfWidthKana", u"ｱﾝ"_s, bytes("\xb1\xdd")},
                    EncodeCase{"Nul", QString::fromUtf16(u"a\0b", 3), bytes("a\0b", 3)},
                    EncodeCase{"JisWaveDashAsFullWidthTilde", u"〜"_s, bytes("\x81\x60")},
                    EncodeCase{"FullWidthTilde", u"～"_s, bytes("\x81\x60")},
                    EncodeCase{"JisMinusAsFullWidthHyphen", u"−"_s, bytes("\x81\x7c")},
                    EncodeCase{"YenWouldComeBackAsBackslash", u"¥"_s, std::nullopt},
                    EncodeCase{"OverlineWouldComeBackAsTilde", u"‾"_s, std::nullopt},
                    EncodeCase{"OutsideTheCodePage", u"a\u00e9"_s, std::nullopt},
                    EncodeCase{"Emoji", u"a😀"_s, std::nullopt},
                    EncodeCase{"TagCharacterIconvWouldDrop", u"a\U000E0041"_s, std::nullopt},
                    EncodeCase{"LoneSurrogate", QString(QChar(0xD800)), std::nullopt},
                    EncodeCase{"ReplacementCharacter", u"\uFFFD"_s, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp932Replacing, PutsAQuestionMarkForEachCharacterWithNoForm) {
  // The emoji, a surrogate pair, gives one '?', not two.
  EXPECT_EQ(encodeCp932Replacing(u"表¥a😀b\u00e9"_s), bytes("\x95\x5c?a?b?"));
  // A lone low surrogate is also one character without a form.
  EXPECT_EQ(encodeCp932Replacing(QString(QChar(0xDC00)) + "x"), QByteArray("?x"));
  EXPECT_EQ(encodeCp932Replacing(u"反応"_s), bytes("\x94\xbd\x89\x9e"));
}

// Every double-byte code that reads as a character is written back as a code that reads
// as the same character (NEC and IBM duplicates may take the other code).
TEST(Cp932RoundTrip, EveryDoubleByteCharacterComesBack) {
  int characters = 0;
  // Lead bytes from 0xA0 to 0xDF are skipped, since the single-byte sweep below covers them.
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      QByteArray code;
      code.append(static_cast<char>(lead)).append(static_cast<char>(trail));
      const QString text = decodeCp932(code);
      // Codes that do not read as a character are not part of the round trip.
      if (text.contains(QChar(0xFFFD))) continue;
      ++characters;
      ASSERT_EQ(text.size(), 1) << code.toHex().constData();
      const std::optional<QByteArray> written = encodeCp932(text);
      ASSERT_TRUE(written) << code.toHex().constData();
      // The decoded text is compared, not the bytes, because a duplicate may be written as its
      // other code.
      EXPECT_EQ(decodeCp932(*written), text) << code.toHex().constData();
    }
  }
  // JIS X 0208, the NEC and IBM extensions and the user-defined area.
  EXPECT_GT(characters, 9000);
}

TEST(Cp932RoundTrip, EverySingleByteCharacterComesBackAsItself) {
  // Each single byte that reads as a character must be written back as exactly that byte.
  for (int byte = 0; byte <= 0xFF; ++byte) {
    const QByteArray code(1, static_cast<char>(byte));
    const QString text = decodeCp932(code);
    if (text == QString(QChar(0xFFFD))) continue;
    EXPECT_EQ(encodeCp932(text), code) << byte;
  }
}

}  // namespace
