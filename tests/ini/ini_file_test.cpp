/*
 * Tests the CP932 INI reader and writer in ini::IniFile against real files in a fresh temporary
 * folder. The file is read once when an IniFile is constructed. Reads look up a section and a key
 * and give a fallback on any miss. Writes change the held text, and save() puts it on disk, which
 * the tests check byte for byte along with the folder listing, so a leftover temporary file also
 * fails a test. Permission cases run as an ordinary user, in a forked child that gives up root
 * when the suite runs as root.
 */
#include "ini/ini_file.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "platform/whole_file.h"
#include "tests/support/cp932_text.h"
#include "tests/support/file_age.h"

// Readable failures.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using ini::IniFile;
using ini::IniWriteError;

using test_support::toCp932;
// Lets cases pass u"..." literals directly; the shared helper takes a QString.
QByteArray toCp932(const char16_t* text) { return toCp932(QString::fromUtf16(text)); }
// Bytes of a literal that may hold NULs.
template <size_t N>
QByteArray raw(const char (&bytes)[N]) {
  // N - 1 drops the literal's terminating NUL but keeps NULs inside it, which a const char*
  // constructor would stop at.
  return QByteArray(bytes, N - 1);
}

// Owns one temporary folder per test; every helper defaults to the INI file's name inside it, so
// most tests never spell a path.
class IniFileFolder {
 public:
  // Any relative name, including one with a subfolder such as "folder/PochiponSW.ini", resolves
  // inside the temporary folder.
  QString path(const QString& name = "PochiponSW.ini") const { return dir_.filePath(name); }
  QString folder() const { return dir_.path(); }

  // ASSERT_ inside a void helper only returns from this helper, so a failed put still lets the
  // calling test go on and fail later on its own checks.
  void put(const QByteArray& bytes, const QString& name = "PochiponSW.ini") const {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
  // A missing or unopenable file gives a marker text instead of empty bytes, so it never passes as
  // an empty file.
  QByteArray contents(const QString& name = "PochiponSW.ini") const {
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
  }
  // Hidden and system entries are listed too, sorted by name, so a leftover temporary file of any
  // name shows up and comparisons do not depend on directory order.
  QStringList entries(const QString& subfolder = ".") const {
    return QDir(path(subfolder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDir::Name);
  }

 private:
  // Removed with the object, so no file from one test reaches another.
  QTemporaryDir dir_;
};

// ---- reading strings ----

const QString kFallback = "(fallback)";

// One lookup against one file: the bytes written, the section and key asked for, and the text the
// read must give.
struct ReadCase {
  const char* name;
  QByteArray file;
  QString section;
  QString key;
  QString expected;
};

class ReadStringTest : public testing::TestWithParam<ReadCase> {
 protected:
  IniFileFolder folder;
};

// The fallback is passed on every read, so a case expecting kFallback proves the lookup missed
// rather than found an empty value.
TEST_P(ReadStringTest, GivesTheValueOrTheFallback) {
  folder.put(GetParam().file);
  IniFile ini(folder.path());
  EXPECT_EQ(ini.readString(GetParam().section, GetParam().key, kFallback), GetParam().expected);
}

// Longer than the 2047-character cut, so the cut cases really lose text.
const QByteArray kLong(3000, 'x');

// Lookup rules pinned here: blanks around names and values are dropped, and only ASCII letter case
// is ignored, so full-width digits and letters and kana stay distinct. The first of duplicate
// sections or keys wins, and a later duplicate section is never searched. CR, LF and CRLF each end
// a line. One matching pair of outer quotes is removed after trimming. Values are cut to 2047
// characters after trimming, counted in characters, not bytes. CP932 characters whose second byte
// looks like a backslash or bracket are not split.
INSTANTIATE_TEST_SUITE_P(
    IniFile, ReadStringTest,
    testing::Values(
        ReadCase{"MissingSection", "[a]\r\nk=1\r\n", "b", "k", kFallback},
        ReadCase{"MissingKey", "[a]\r\nk=1\r\n", "a", "j", kFallback},
        ReadCase{"EmptyValueIsNoFallback", "[a]\r\nk=\r\n", "a", "k", ""},
        ReadCase{"BlanksAroundValueDropped", "[a]\r\nk = \t v a l \t\r\n", "a", "k", "v a l"},
        ReadCase{"SwitchCountWrittenWithBlank", toCp932(u"[スイッチ]\r\n数= 8\r\n"), u"スイッチ"_qs,
                 u"数"_qs, "8"},
        ReadCase{"BlanksAroundNamesDropped", toCp932(u"[ \t反応 ]\r\n  押して \t= 1\r\n"),
                 u"反応"_qs, u"押して"_qs, "1"},
        ReadCase{"AsciiCaseIgnored", "[Event]\r\nvK_tAb=1\r\n", "EVENT", "VK_TAB", "1"},
        ReadCase{"FullWidthDigitKey",
                 toCp932(u"[挿入絵]\r\nスイッチ1=ascii\r\nスイッチ１=full\r\n"), u"挿入絵"_qs,
                 u"スイッチ１"_qs, "full"},
        ReadCase{"AsciiDigitKeyIsAnotherKey",
                 toCp932(u"[挿入絵]\r\nスイッチ１=full\r\nスイッチ1=ascii\r\n"), u"挿入絵"_qs,
                 u"スイッチ1"_qs, "ascii"},
        ReadCase{"OtherFullWidthDigitMissing", toCp932(u"[挿入絵]\r\nスイッチ１=full\r\n"),
                 u"挿入絵"_qs, u"スイッチ２"_qs, kFallback},
        ReadCase{"FullWidthLetterCaseNotIgnored", toCp932(u"[s]\r\nＡ=1\r\n"), "s", u"ａ"_qs,
                 kFallback},
        ReadCase{"KanaNotFolded", toCp932(u"[s]\r\nア=1\r\n"), "s", u"あ"_qs, kFallback},
        ReadCase{"KeyBeforeFirstSectionIgnored", "k=top\r\n[a]\r\nj=1\r\n", "a", "k", kFallback},
        ReadCase{"KeyInSectionAfterTopKey", "k=top\r\n[a]\r\nk=in\r\n", "a", "k", "in"},
        ReadCase{"FirstOfDuplicateSectionsWins", "[a]\r\nk=1\r\n[b]\r\n[A]\r\nk=2\r\n", "a", "k",
                 "1"},
        ReadCase{"LaterDuplicateSectionNotSearched", "[a]\r\nk=1\r\n[A]\r\nj=2\r\n", "a", "j",
                 kFallback},
        ReadCase{"FirstOfDuplicateKeysWins", "[a]\r\nk=1\r\nK=2\r\n", "a", "k", "1"},
        ReadCase{"KeyOfNextSectionNotSeen", "[a]\r\n[b]\r\nk=1\r\n", "a", "k", kFallback},
        ReadCase{"CommentIsNoKey", "[a]\r\n;k=1\r\n  ; k=2\r\n", "a", "k", kFallback},
        ReadCase{"CommentedKeyNameIsNoKeyName", "[a]\r\n;k=1\r\n", "a", ";k", kFallback},
        ReadCase{"LineWithoutEqualsIgnored", "[a]\r\nk\r\nk=2\r\n", "a", "k", "2"},
        ReadCase{"ValueKeepsLaterEquals", "[a]\r\nk=b=c\r\n", "a", "k", "b=c"},
        ReadCase{"LfBreaksAndNoFinalBreak", "[a]\nk=1\n[b]\nj=2", "b", "j", "2"},
        ReadCase{"BareCrBreaks", "[a]\rk=1\r[b]\rj=2\r", "b", "j", "2"},
        ReadCase{"BareCrBreaksKeepSectionsApart", "[a]\r[b]\rk=1\r", "a", "k", kFallback},
        ReadCase{"BareCrLastLine", "[a]\rk=1\rj=2", "a", "j", "2"},
        ReadCase{"MixedBreaks", "[a]\r\nk=1\rj=2\nn=3\r\n", "a", "n", "3"},
        ReadCase{"CrBeforeCrLfIsAnEmptyLine", "[a]\r\r\nk=1\r\r\n", "a", "k", "1"},
        ReadCase{"DoubleQuotesDropped", "[a]\r\nk=\"v a l\"\r\n", "a", "k", "v a l"},
        ReadCase{"SingleQuotesDropped", "[a]\r\nk='v'\r\n", "a", "k", "v"},
        ReadCase{"BlanksInsideQuotesKept", toCp932(u"[スイッチ]\r\n数=\" 4\"\r\n"), u"スイッチ"_qs,
                 u"数"_qs, " 4"},
        ReadCase{"BlanksOutsideQuotesDropped", "[a]\r\nk = \t'x' \r\n", "a", "k", "x"},
        ReadCase{"OnlyOnePairDropped", "[a]\r\nk=\"\"x\"\"\r\n", "a", "k", "\"x\""},
        ReadCase{"EmptyQuotesAreEmpty", "[a]\r\nk=\"\"\r\n", "a", "k", ""},
        ReadCase{"LoneQuoteKept", "[a]\r\nk=\"\r\n", "a", "k", "\""},
        ReadCase{"UnmatchedQuotesKept", "[a]\r\nk=\"x'\r\n", "a", "k", "\"x'"},
        ReadCase{"QuoteOnlyAtStartKept", "[a]\r\nk=\"x\r\n", "a", "k", "\"x"},
        ReadCase{"QuotesInsideKept", "[a]\r\nk=a\"b\"\r\n", "a", "k", "a\"b\""},
        ReadCase{"QuotedValueCutAt2047", "[a]\r\nk=\"" + kLong + "\"\r\n", "a", "k",
                 QString(2047, u'x')},
        ReadCase{"TextAfterClosingBracketIgnored", "[a] ; note\r\nk=1\r\n", "a", "k", "1"},
        ReadCase{"HeaderWithoutBracketStillOpensSection", "[a]\r\nk=1\r\n[b\r\nj=2\r\n", "a", "j",
                 kFallback},
        ReadCase{"HeaderWithoutBracketNamesItsSection", "[a]\r\nk=1\r\n[b\r\nj=2\r\n", "b", "j",
                 "2"},
        ReadCase{"BackslashSecondBytesInValue",
                 toCp932(u"[挿入絵]\r\nスイッチ１=/home/表/ソ.jpg\r\n"), u"挿入絵"_qs,
                 u"スイッチ１"_qs, u"/home/表/ソ.jpg"_qs},
        ReadCase{"BracketSecondByteInSectionName", toCp932(u"[ゾ]\r\nk=1\r\n"), u"ゾ"_qs, "k", "1"},
        ReadCase{"ValueCutAt2047", "[a]\r\nk=" + kLong + "\r\n", "a", "k", QString(2047, u'x')},
        ReadCase{"ValueOf2047Kept", "[a]\r\nk=" + kLong.first(2047), "a", "k", QString(2047, u'x')},
        ReadCase{"ValueOf2046Kept", "[a]\r\nk=" + kLong.first(2046), "a", "k", QString(2046, u'x')},
        ReadCase{"JapaneseValueCutAt2047Characters",
                 toCp932(u"[a]\r\nk=") + toCp932(QString(2100, u'あ')), "a", "k",
                 QString(2047, u'あ')},
        ReadCase{"BlanksDroppedBeforeCutting", "[a]\r\nk=   " + kLong.first(2047) + " \t ", "a",
                 "k", QString(2047, u'x')}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file and a folder at the file's path both give every reader's fallback instead of
// failing.
TEST(IniFileRead, NoFileOrAFolderGivesFallbacks) {
  IniFileFolder folder;
  QDir(folder.folder()).mkdir("folder.ini");
  for (const QString& path : {folder.path(), folder.path("folder.ini")}) {
    IniFile ini(path);
    EXPECT_EQ(ini.readString("a", "k", kFallback), kFallback);
    EXPECT_EQ(ini.readInteger("a", "k", -3), -3);
    EXPECT_TRUE(ini.readBool("a", "k", true));
  }
}

// A load reads the file once, however many keys it asks for.
TEST(IniFileRead, TheFileIsReadOnceWhenOpened) {
  // The second put rewrites the file after the first IniFile has loaded it; the old object still
  // answers 1, while a new one sees 2.
  IniFileFolder folder;
  folder.put("[a]\r\nk=1\r\n");
  const IniFile ini(folder.path());
  folder.put("[a]\r\nk=2\r\n");
  EXPECT_EQ(ini.readInteger("a", "k", 0), 1);
  EXPECT_EQ(IniFile(folder.path()).readInteger("a", "k", 0), 2);
}

// ---- reading integers and bools ----

struct IntegerCase {
  // Raw bytes put after "k=", so cases can hold quotes, blanks and bytes that are not ASCII.
  const char* value;
  int expected;
};

class ReadIntegerTest : public testing::TestWithParam<IntegerCase> {};

// No case parses to this value, so getting it always means the read fell back.
constexpr int kIntegerFallback = -77;

// The value is streamed on failure, since the parameter has no printer of its own.
TEST_P(ReadIntegerTest, ReadsTheWholeValueOrFallsBack) {
  IniFileFolder folder;
  folder.put(QByteArray("[a]\r\nk=") + GetParam().value + "\r\n");
  EXPECT_EQ(IniFile(folder.path()).readInteger("a", "k", kIntegerFallback), GetParam().expected)
      << '"' << GetParam().value << '"';
}

// Integers are decimal with an optional sign or hex after 0x or 0X, and are trimmed and unquoted
// like strings, but blanks inside quotes make them fail. They must fit 32 bits: hex up to
// 0xFFFFFFFF is taken as its bit pattern, so 0xFFFFFFFF gives -1 and 0x80000000 gives the minimum.
// Any leftover character, a sign before hex, a lone prefix or a full-width digit gives the
// fallback.
INSTANTIATE_TEST_SUITE_P(
    IniFile, ReadIntegerTest,
    testing::Values(IntegerCase{"12", 12}, IntegerCase{"+12", 12}, IntegerCase{"-12", -12},
                    IntegerCase{"0", 0}, IntegerCase{"-0", 0}, IntegerCase{"007", 7},
                    IntegerCase{"  42 \t", 42}, IntegerCase{"\"42\"", 42}, IntegerCase{"'-3'", -3},
                    IntegerCase{"\" 42\"", kIntegerFallback}, IntegerCase{"2147483647", 2147483647},
                    IntegerCase{"-2147483648", -2147483647 - 1},
                    IntegerCase{"2147483648", kIntegerFallback},
                    IntegerCase{"-2147483649", kIntegerFallback},
                    IntegerCase{"99999999999999999999", kIntegerFallback}, IntegerCase{"0x1F", 31},
                    IntegerCase{"0X1f", 31}, IntegerCase{"0x0", 0},
                    IntegerCase{"0x00000000010", 16}, IntegerCase{"0x7FFFFFFF", 2147483647},
                    IntegerCase{"0xFFFFFFFF", -1}, IntegerCase{"0x80000000", -2147483647 - 1},
                    IntegerCase{"0x100000000", kIntegerFallback},
                    IntegerCase{"0x", kIntegerFallback}, IntegerCase{"0X", kIntegerFallback},
                    IntegerCase{"0xG", kIntegerFallback}, IntegerCase{"0x1G", kIntegerFallback},
                    IntegerCase{"0x-1", kIntegerFallback}, IntegerCase{"-0x10", kIntegerFallback},
                    IntegerCase{"00x10", kIntegerFallback}, IntegerCase{"$10", kIntegerFallback},
                    IntegerCase{"12abc", kIntegerFallback}, IntegerCase{"abc", kIntegerFallback},
                    IntegerCase{"1 2", kIntegerFallback}, IntegerCase{"1.5", kIntegerFallback},
                    IntegerCase{"1e3", kIntegerFallback}, IntegerCase{"", kIntegerFallback},
                    IntegerCase{"-", kIntegerFallback}, IntegerCase{"+", kIntegerFallback},
                    IntegerCase{"+-1", kIntegerFallback}, IntegerCase{"--1", kIntegerFallback},
                    IntegerCase{"1\x81", kIntegerFallback},
                    IntegerCase{"\x82\x50\x82\x51" /* full-width 12 */, kIntegerFallback}));

// The fallback varies per case so a fallen-back read can be told from a parsed one.
struct BoolCase {
  const char* value;
  bool fallback;
  bool expected;
};

class ReadBoolTest : public testing::TestWithParam<BoolCase> {};

// Bools are read as integers: zero is false and any other integer is true. A value that is no
// integer, such as "", "true" or "1x", gives the fallback, as the paired "" cases with opposite
// fallbacks show.
TEST_P(ReadBoolTest, AnyIntegerButZeroIsTrue) {
  IniFileFolder folder;
  folder.put(QByteArray("[a]\r\nk=") + GetParam().value + "\r\n");
  EXPECT_EQ(IniFile(folder.path()).readBool("a", "k", GetParam().fallback), GetParam().expected)
      << '"' << GetParam().value << '"';
}

INSTANTIATE_TEST_SUITE_P(
    IniFile, ReadBoolTest,
    testing::Values(BoolCase{"1", false, true}, BoolCase{"0", true, false},
                    BoolCase{"2", false, true}, BoolCase{"-1", false, true},
                    BoolCase{"0x0", true, false}, BoolCase{"0x10", false, true},
                    BoolCase{" 0 ", true, false}, BoolCase{"\"0\"", true, false},
                    BoolCase{"'1'", false, true}, BoolCase{"", true, true},
                    BoolCase{"", false, false}, BoolCase{"true", false, false},
                    BoolCase{"false", true, true}, BoolCase{"1x", false, false}));

// Both fallbacks are tried on one object, so a missing key cannot pass by a fixed default.
TEST(IniFileRead, MissingBoolGivesItsFallback) {
  IniFileFolder folder;
  folder.put("[a]\r\n");
  IniFile ini(folder.path());
  EXPECT_TRUE(ini.readBool("a", "k", true));
  EXPECT_FALSE(ini.readBool("a", "k", false));
}

// ---- writing ----

struct Write {
  QString section;
  QString key;
  QString value;
};

// One scripted edit: the file before, the writes in order, and the exact bytes after save().
struct WriteCase {
  const char* name;
  // std::nullopt means no file at all, while an empty QByteArray puts an empty file; the two are
  // separate cases.
  std::optional<QByteArray> before;  // no file when empty
  std::vector<Write> writes;
  QByteArray after;
};

class WriteTest : public testing::TestWithParam<WriteCase> {};

// Every case also checks that the folder holds the INI file alone, so save() must not leave its
// temporary file behind.
TEST_P(WriteTest, GivesTheFile) {
  IniFileFolder folder;
  if (GetParam().before) folder.put(*GetParam().before);
  IniFile ini(folder.path());
  for (const Write& write : GetParam().writes)
    ini.writeString(write.section, write.key, write.value);
  ini.save();
  EXPECT_EQ(folder.contents(), GetParam().after);
  EXPECT_EQ(folder.entries(), QStringList{"PochiponSW.ini"});
}

// Write rules: a found key keeps its own spelling up to and including '=', and the rest of its
// line is replaced. Every other line stays byte for byte, junk and NULs included, and a changed
// line keeps its own line break, or gets CRLF if it was the unterminated last line. A missing key
// goes right after the last key of the first matching section, or right after a header with no
// keys. A missing section is appended at the end, after a CRLF if the file lacked a final break. A
// character with no CP932 form, or a line break in a value, is written as '?'.
INSTANTIATE_TEST_SUITE_P(
    IniFile, WriteTest,
    testing::Values(
        WriteCase{
            "ReplacesInPlace",
            toCp932(u"; 設定\r\n[反応]\r\n押して=1\r\n放して=0\r\n\r\n[手ぶれ]\r\n使用する=1\r\n"),
            {{u"反応"_qs, u"放して"_qs, "1"}},
            toCp932(u"; 設定\r\n[反応]\r\n押して=1\r\n放して=1\r\n\r\n[手ぶれ]\r\n使用する=1\r\n")},
        WriteCase{"KeepsTheKeysOwnSpellingUpToItsEquals",
                  "[Event]\r\n  Vk_Tab = 0 ; old\r\n",
                  {{"EVENT", "VK_TAB", "1"}},
                  "[Event]\r\n  Vk_Tab =1\r\n"},
        WriteCase{"KeepsOtherLinesByteForByte",
                  raw("\x81\xff junk\n[a]\r\nk=1\nj=\x81\r\n\0nul\r\n[b]\r\nk=2"),
                  {{"a", "k", "5"}},
                  raw("\x81\xff junk\n[a]\r\nk=5\nj=\x81\r\n\0nul\r\n[b]\r\nk=2")},
        WriteCase{"ChangedLineKeepsItsLineBreak",
                  "[a]\nk=1\nj=2\n",
                  {{"a", "j", "3"}},
                  "[a]\nk=1\nj=3\n"},
        WriteCase{
            "ChangedLastLineGetsItsCrLf", "[a]\r\nk=1", {{"a", "k", "22"}}, "[a]\r\nk=22\r\n"},
        WriteCase{
            "ChangedLastLineOfAnLfFileGetsCrLf", "[a]\nk=1", {{"a", "k", "22"}}, "[a]\nk=22\r\n"},
        WriteCase{"UnchangedLastLineStaysUnterminated",
                  "[a]\r\nk=1\r\nj=2",
                  {{"a", "k", "3"}},
                  "[a]\r\nk=3\r\nj=2"},
        WriteCase{"BareCrFileReplacedInPlace",
                  "[a]\rk=1\rj=2\r[b]\rk=3\r",
                  {{"a", "j", "9"}},
                  "[a]\rk=1\rj=9\r[b]\rk=3\r"},
        WriteCase{"BareCrFileGetsAMissingKeyInItsSection",
                  "[a]\rk=1\r[b]\rk=3\r",
                  {{"a", "j", "9"}},
                  "[a]\rk=1\rj=9\r\n[b]\rk=3\r"},
        WriteCase{"QuotedValueReplacedWhole",
                  "[a]\r\nk=\"old\"\r\n",
                  {{"a", "k", "new"}},
                  "[a]\r\nk=new\r\n"},
        WriteCase{"MissingKeyAfterLastKeyOfItsSection",
                  "[a]\r\nk=1\r\n; end of a\r\n\r\n[b]\r\nj=2\r\n",
                  {{"A", "new", "x"}},
                  "[a]\r\nk=1\r\nnew=x\r\n; end of a\r\n\r\n[b]\r\nj=2\r\n"},
        WriteCase{"MissingKeyInSectionWithoutKeys",
                  "[a]\r\n; only a note\r\n[b]\r\n",
                  {{"a", "k", "1"}},
                  "[a]\r\nk=1\r\n; only a note\r\n[b]\r\n"},
        WriteCase{"MissingKeyInLastSectionWithoutFinalBreak",
                  "[a]\nk=1",
                  {{"a", "j", "2"}},
                  "[a]\nk=1\r\nj=2\r\n"},
        WriteCase{"MissingSectionAtTheEnd",
                  "[a]\r\nk=1\r\n\r\n",
                  {{"b", "j", "2"}},
                  "[a]\r\nk=1\r\n\r\n[b]\r\nj=2\r\n"},
        WriteCase{"MissingSectionAfterUnterminatedLastLine",
                  "[a]\nk=1",
                  {{"b", "j", "2"}},
                  "[a]\nk=1\r\n[b]\r\nj=2\r\n"},
        WriteCase{"EmptyFile", "", {{"a", "k", "1"}}, "[a]\r\nk=1\r\n"},
        WriteCase{
            "NewFileHasSectionsInTheOrderFirstWritten",
            std::nullopt,
            {{u"バージョン"_qs, u"「ぽちぽちテスター。」"_qs, "Ver 1.0"},
             {u"反応"_qs, u"押して"_qs, "1"},
             {u"反応"_qs, u"放して"_qs, "0"},
             {u"手ぶれ"_qs, u"使用する"_qs, "1"},
             {u"反応"_qs, u"押して"_qs, "0"},
             {u"挿入絵"_qs, u"スイッチ１"_qs, ""}},
            toCp932(u"[バージョン]\r\n「ぽちぽちテスター。」=Ver 1.0\r\n[反応]\r\n押して=0\r\n"
                    u"放して=0\r\n[手ぶれ]\r\n使用する=1\r\n[挿入絵]\r\nスイッチ１=\r\n")},
        WriteCase{"SameKeyNameInOtherSectionsUntouched",
                  toCp932(u"[手ぶれ]\r\n使用する=1\r\n[放す]\r\n使用する=1\r\n"),
                  {{u"放す"_qs, u"使用する"_qs, "0"}},
                  toCp932(u"[手ぶれ]\r\n使用する=1\r\n[放す]\r\n使用する=0\r\n")},
        WriteCase{"FirstOfDuplicatesReplaced",
                  "[a]\r\nk=1\r\nk=2\r\n[A]\r\nk=3\r\n",
                  {{"a", "k", "9"}},
                  "[a]\r\nk=9\r\nk=2\r\n[A]\r\nk=3\r\n"},
        WriteCase{"MissingKeyGoesToFirstOfDuplicateSections",
                  "[a]\r\nk=1\r\n[A]\r\nk=3\r\n",
                  {{"a", "j", "9"}},
                  "[a]\r\nk=1\r\nj=9\r\n[A]\r\nk=3\r\n"},
        WriteCase{"KeyBeforeFirstSectionUntouched",
                  "k=top\r\n[a]\r\n",
                  {{"a", "k", "1"}},
                  "k=top\r\n[a]\r\nk=1\r\n"},
        WriteCase{"CommentedKeyUntouched",
                  "[a]\r\n;k=old\r\n",
                  {{"a", "k", "new"}},
                  "[a]\r\nk=new\r\n;k=old\r\n"},
        WriteCase{"ValueWrittenUnchanged",
                  toCp932(u"[スイッチ]\r\n数=8\r\n"),
                  {{u"スイッチ"_qs, u"数"_qs, " 8"}},
                  toCp932(u"[スイッチ]\r\n数= 8\r\n")},
        WriteCase{"BackslashSecondBytes",
                  std::nullopt,
                  {{u"挿入絵"_qs, u"スイッチ１"_qs, u"/home/表/ソ.jpg"_qs}},
                  toCp932(u"[挿入絵]\r\nスイッチ１=/home/表/ソ.jpg\r\n")},
        WriteCase{"CharacterWithoutCp932FormBecomesQuestionMark",
                  "[a]\r\nk=1\r\n",
                  {{"a", "k", u"a¥😀b\u00e9表"_qs}},
                  toCp932(u"[a]\r\nk=a??b?表\r\n")},
        WriteCase{"LineBreakInValueBecomesQuestionMark",
                  "[a]\r\nk=1\r\n",
                  {{"a", "k", "x\r\ny\n[b]"}},
                  "[a]\r\nk=x??y?[b]\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Integers are written in plain decimal and bools as 1 or 0, and the same object reads back what
// it wrote.
TEST(IniFileWrite, IntegersInDecimalBoolsAsOneOrZero) {
  IniFileFolder folder;
  IniFile ini(folder.path());
  ini.writeInteger("a", "n", -5);
  ini.writeInteger("a", "m", 2147483647);
  ini.writeBool("a", "t", true);
  ini.writeBool("a", "f", false);
  ini.save();
  EXPECT_EQ(folder.contents(), "[a]\r\nn=-5\r\nm=2147483647\r\nt=1\r\nf=0\r\n");
  EXPECT_EQ(ini.readInteger("a", "n", 0), -5);
  EXPECT_TRUE(ini.readBool("a", "t", false));
  EXPECT_FALSE(ini.readBool("a", "f", true));
}

// A fresh IniFile reads back each written value unchanged, including an empty one, one holding
// '=', a backslash and tilde, and 2047 characters, the longest a read keeps.
TEST(IniFileWrite, WrittenStringsReadBack) {
  IniFileFolder folder;
  IniFile ini(folder.path());
  const QStringList values = {"", u"/home/ユーザー/表.jpg"_qs, "a=b", "C:\\x~y",
                              QString(2047, u'ソ')};
  for (qsizetype i = 0; i < values.size(); ++i)
    ini.writeString(u"挿入絵"_qs, QString::number(i), values[i]);
  ini.save();
  const IniFile reread(folder.path());
  for (qsizetype i = 0; i < values.size(); ++i)
    EXPECT_EQ(reread.readString(u"挿入絵"_qs, QString::number(i), kFallback), values[i]);
}

// ---- replacing the file whole ----

void writeOneValue(const QString& path) {
  // The one edit the save tests share: key k of section a becomes 2, whatever the file held.
  IniFile ini(path);
  ini.writeString("a", "k", "2");
  ini.save();
}

// The hard link keeps the old file's inode reachable as old.ini. Since old.ini still holds k=1,
// save() must have put a new file at the path instead of rewriting the inode, and the new file
// must carry the old mode, 0640.
TEST(IniFileSave, ReplacesTheFileWithANewOneAndKeepsItsMode) {
  IniFileFolder folder;
  folder.put("[a]\r\nk=1\r\n");
  ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0640), 0);
  // A second name for the old file: a file rewritten in place would change under it too.
  ASSERT_EQ(link(QFile::encodeName(folder.path()).constData(),
                 QFile::encodeName(folder.path("old.ini")).constData()),
            0);
  writeOneValue(folder.path());
  EXPECT_EQ(folder.contents(), "[a]\r\nk=2\r\n");
  EXPECT_EQ(folder.contents("old.ini"), "[a]\r\nk=1\r\n");
  EXPECT_EQ(QFileInfo(folder.path()).permissions(),
            QFileInfo(folder.path("old.ini")).permissions());
  EXPECT_EQ(folder.entries(), (QStringList{"PochiponSW.ini", "old.ini"}));
}

// save() must throw IniWriteError whose message is the path followed by the fixed text; returning
// normally is reported as a failure.
void expectWriteErrorFrom(const IniFile& ini) {
  try {
    ini.save();
    ADD_FAILURE() << "no error for " << ini.path().toStdString();
  } catch (const IniWriteError& error) {
    // what() is UTF-8, so it is decoded as UTF-8 before comparing with the QString path.
    EXPECT_EQ(QString::fromUtf8(error.what()), ini.path() + u" に書き込めません"_qs);
  }
}

void expectWriteError(const QString& path) {
  IniFile ini(path);
  ini.writeString("a", "k", "2");
  expectWriteErrorFrom(ini);
}

// The expected bytes are the path's UTF-8 form, a space, then the fixed text, all escaped, so the
// check does not rely on how this source file is encoded.
TEST(IniFileSave, ErrorNamesThePathThenTheText) {
  const QString path = u"/tmp/設定/PochiponSW.ini"_qs;
  EXPECT_STREQ(IniWriteError(path).what(),
               "/tmp/\xe8\xa8\xad\xe5\xae\x9a/PochiponSW.ini "
               "\xe3\x81\xab\xe6\x9b\xb8\xe3\x81\x8d\xe8\xbe\xbc\xe3\x82\x81\xe3\x81\xbe\xe3\x81"
               "\x9b\xe3\x82\x93");
}

// Saving into a missing subfolder fails without creating that subfolder or any other entry.
TEST(IniFileSave, FolderThatDoesNotExistFails) {
  IniFileFolder folder;
  expectWriteError(folder.path("missing/PochiponSW.ini"));
  EXPECT_TRUE(folder.entries().isEmpty());
}

// A folder at the file's path is neither replaced nor filled: it stays a folder and stays empty.
TEST(IniFileSave, PathThatIsAFolderFails) {
  IniFileFolder folder;
  ASSERT_TRUE(QDir(folder.folder()).mkdir("PochiponSW.ini"));
  expectWriteError(folder.path());
  EXPECT_TRUE(QFileInfo(folder.path()).isDir());
  EXPECT_EQ(folder.entries(), QStringList{"PochiponSW.ini"});
  EXPECT_TRUE(folder.entries("PochiponSW.ini").isEmpty());
}

// Its longest name is allowed, but the temporary file beside it gets a longer one: the
// save must fail before it touches the old file.
TEST(IniFileSave, TemporaryFileThatCannotBeMadeLeavesTheOldFile) {
  // 251 + ".ini" makes a 255-character name, the longest one most Linux file systems allow. A
  // temporary name made by adding ".new-" and six characters would be 266 long, so creating it
  // fails.
  IniFileFolder folder;
  const QString name = QString(251, u'n') + ".ini";
  folder.put("[a]\r\nk=1\r\n", name);
  ASSERT_EQ(folder.contents(name), "[a]\r\nk=1\r\n");
  expectWriteError(folder.path(name));
  EXPECT_EQ(folder.contents(name), "[a]\r\nk=1\r\n");
  EXPECT_EQ(folder.entries(), QStringList{name});
}

// Root may write anything, so these run as an ordinary user: as is, or, for root, in a
// child process that has given root up.
struct User {
  // Ids the child process switches to before trying a save.
  uid_t uid;
  gid_t gid;
};

// A non-root run is already ordinary and keeps its own ids. Root takes the "nobody" account, or
// fixed ids when the passwd database has no such entry.
User ordinaryUser() {
  if (geteuid() != 0) return {geteuid(), getegid()};
  const passwd* nobody = getpwnam("nobody");
  return nobody ? User{nobody->pw_uid, nobody->pw_gid} : User{65534, 65534};
}

// Values are cast to and from the child's exit status: WriteError is 0, Written 1, OtherFailure 2.
enum class Outcome { WriteError, Written, OtherFailure };

// Gives Written when the save succeeded and WriteError only for IniWriteError with the expected
// message. Any other exception, a wrong message, or a child that could not drop root or did not
// exit normally gives OtherFailure, so a test cannot pass by failing for the wrong reason.
Outcome writeAsOrdinaryUser(const QString& path) {
  const auto attempt = [&path] {
    try {
      writeOneValue(path);
      return Outcome::Written;
    } catch (const IniWriteError& error) {
      return QString::fromUtf8(error.what()) == path + u" に書き込めません"_qs
                 ? Outcome::WriteError
                 : Outcome::OtherFailure;
    } catch (...) {
      return Outcome::OtherFailure;
    }
  };
  // As a non-root user the attempt runs in this process; only root needs a child it can give up
  // privileges in.
  if (geteuid() != 0) return attempt();
  const pid_t child = fork();
  // The group is set before the user, because after setuid the process no longer has the right to
  // change its group.
  if (child == 0) {
    const User user = ordinaryUser();
    if (setgid(user.gid) != 0 || setuid(user.uid) != 0)
      _exit(static_cast<int>(Outcome::OtherFailure));
    // _exit leaves at once without running the test framework's exit handlers or destructors
    // copied into the child.
    _exit(static_cast<int>(attempt()));
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
    return Outcome::OtherFailure;
  // A normal exit status is cast straight back to Outcome.
  return static_cast<Outcome>(WEXITSTATUS(status));
}

// As non-root, owner is the caller itself, so chown to one's own ids succeeds; as root it hands
// the path to the ordinary user.
void setOwnerAndMode(const QString& path, User owner, mode_t mode) {
  const QByteArray name = QFile::encodeName(path);
  ASSERT_EQ(chown(name.constData(), owner.uid, owner.gid), 0);
  ASSERT_EQ(chmod(name.constData(), mode), 0);
}

class IniFileAsOrdinaryUser : public testing::Test {
 protected:
  // The top folder is opened to 0755 so the ordinary user can enter it. The INI file sits one
  // level down, so each test can set that folder's mode and owner alone.
  void SetUp() override {
    ASSERT_EQ(chmod(QFile::encodeName(top.folder()).constData(), 0755), 0);
    ASSERT_TRUE(QDir(top.folder()).mkdir("folder"));
    top.put("[a]\r\nk=1\r\n", "folder/PochiponSW.ini");
  }
  // The INI file inside the subfolder whose permissions each test sets.
  QString file() const { return top.path("folder/PochiponSW.ini"); }

  IniFileFolder top;
  const User user = ordinaryUser();
};

// A folder and a file the user owns and may write: the save succeeds and leaves no temporary file.
TEST_F(IniFileAsOrdinaryUser, WritableFolderIsWritten) {
  setOwnerAndMode(top.path("folder"), user, 0755);
  setOwnerAndMode(file(), user, 0644);
  EXPECT_EQ(writeAsOrdinaryUser(file()), Outcome::Written);
  EXPECT_EQ(top.contents("folder/PochiponSW.ini"), "[a]\r\nk=2\r\n");
  EXPECT_EQ(top.entries("folder"), QStringList{"PochiponSW.ini"});
}

// No temporary file can be made there, so the file the user may write is written in place.
TEST_F(IniFileAsOrdinaryUser, ReadOnlyFolderWithAWritableFileIsWrittenInPlace) {
  // Folder 0555: no temporary file can be created or renamed there, yet the save succeeds by
  // rewriting the writable file.
  setOwnerAndMode(top.path("folder"), user, 0555);
  setOwnerAndMode(file(), user, 0644);
  EXPECT_EQ(writeAsOrdinaryUser(file()), Outcome::Written);
  EXPECT_EQ(top.contents("folder/PochiponSW.ini"), "[a]\r\nk=2\r\n");
  EXPECT_EQ(top.entries("folder"), QStringList{"PochiponSW.ini"});
}

// Neither route is open: the error is reported and the file keeps k=1.
TEST_F(IniFileAsOrdinaryUser, ReadOnlyFolderWithAReadOnlyFileFailsAndKeepsTheOldFile) {
  setOwnerAndMode(top.path("folder"), user, 0555);
  setOwnerAndMode(file(), user, 0444);
  EXPECT_EQ(writeAsOrdinaryUser(file()), Outcome::WriteError);
  EXPECT_EQ(top.contents("folder/PochiponSW.ini"), "[a]\r\nk=1\r\n");
  EXPECT_EQ(top.entries("folder"), QStringList{"PochiponSW.ini"});
}

// With no file and a read-only folder, there is nothing to write in place and nowhere to create
// one, so the save fails and the folder stays empty.
TEST_F(IniFileAsOrdinaryUser, ReadOnlyFolderWithoutTheFileFailsAndMakesNone) {
  ASSERT_TRUE(QFile::remove(file()));
  setOwnerAndMode(top.path("folder"), user, 0555);
  EXPECT_EQ(writeAsOrdinaryUser(file()), Outcome::WriteError);
  EXPECT_TRUE(top.entries("folder").isEmpty());
}

// The rename would succeed in a writable folder, but a read-only file is not replaced.
TEST_F(IniFileAsOrdinaryUser, ReadOnlyFileFailsAndIsKept) {
  // The folder is writable but the file is 0444: the save must report the error rather than rename
  // a new file over it.
  setOwnerAndMode(top.path("folder"), user, 0755);
  setOwnerAndMode(file(), user, 0444);
  EXPECT_EQ(writeAsOrdinaryUser(file()), Outcome::WriteError);
  EXPECT_EQ(top.contents("folder/PochiponSW.ini"), "[a]\r\nk=1\r\n");
  EXPECT_EQ(top.entries("folder"), QStringList{"PochiponSW.ini"});
}

// Mode 0200 lets the user write but not read the file, so nothing was loaded; overwriting it would
// lose its contents, and the save must fail instead.
TEST_F(IniFileAsOrdinaryUser, UnreadableFileIsNotOverwritten) {
  setOwnerAndMode(top.path("folder"), user, 0755);
  setOwnerAndMode(file(), user, 0200);
  EXPECT_EQ(writeAsOrdinaryUser(file()), Outcome::WriteError);
  EXPECT_EQ(top.contents("folder/PochiponSW.ini"), "[a]\r\nk=1\r\n");
}

// ---- leftovers of a save that was killed ----

TEST(IniFileSave, LeavesNoNewFileBehindAndRemovesThoseOfAKilledSave) {
  // Stray files are backdated 61 seconds, older than the one-minute window, while inProgress is 50
  // seconds old. After one save, only the two leftovers are gone: names that are the INI file's
  // name, ".new-" and exactly six letters or digits. Shorter or longer tails, a dot in the tail,
  // another base name, or a missing ".new-" are all kept.
  IniFileFolder folder;
  folder.put("[a]\r\nk=1\r\n");
  // What a save killed before its rename leaves, and names that only look alike; the
  // new file of a save that may still be going on (written to in the last minute) stays.
  const QStringList leftovers = {"PochiponSW.ini.new-aB3xYz", "PochiponSW.ini.new-000000"};
  const QStringList others = {"PochiponSW.ini.new-abc",    "PochiponSW.ini.new-abcdefg",
                              "PochiponSW.ini.new-ab.def", "PochiponSW.ini.backup",
                              "other.ini.new-aB3xYz",      "PochiponSW.ini.aB3xYz"};
  // Leftovers and look-alikes get the same age, so only their names decide which are removed.
  for (const QString& name : leftovers + others) {
    folder.put("stray", name);
    ASSERT_TRUE(test_support::backdate(folder.path(name), 61));
  }
  const QString inProgress = "PochiponSW.ini.new-Now123";
  folder.put("stray", inProgress);
  ASSERT_TRUE(test_support::backdate(folder.path(inProgress), 50));
  writeOneValue(folder.path());
  EXPECT_EQ(folder.contents(), "[a]\r\nk=2\r\n");
  QStringList expected = others;
  expected << "PochiponSW.ini" << inProgress;
  expected.sort();
  // Removed leftovers and the save's own temporary file must both be absent, so the listing is
  // exactly the look-alikes, the INI file and the recent file.
  EXPECT_EQ(folder.entries(), expected);
}

// ---- files that are not read ----

// Each is reported as unreadable, reads as empty, and a save leaves it as it was.
struct UnreadableCase {
  // Each maker builds a non-regular or oversized entry at the INI file's path, with no other entry
  // in the folder.
  const char* name;
  std::function<void(const IniFileFolder&)> make;  // makes PochiponSW.ini
};

class UnreadableFileTest : public testing::TestWithParam<UnreadableCase> {};

// The same object must flag the file as unreadable, answer with fallbacks, and refuse save() with
// IniWriteError. Afterwards the entry is still the same kind, link or not, with the same size, and
// no temporary file remains.
TEST_P(UnreadableFileTest, ReadsAsEmptyAndIsNotReplaced) {
  IniFileFolder folder;
  GetParam().make(folder);
  const QFileInfo before(folder.path());
  IniFile ini(folder.path());
  EXPECT_TRUE(ini.unreadable());
  EXPECT_EQ(ini.readString("a", "k", kFallback), kFallback);
  ini.writeString("a", "k", "2");
  EXPECT_THROW(ini.save(), IniWriteError);
  const QFileInfo after(folder.path());
  EXPECT_EQ(after.isSymLink(), before.isSymLink());
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(folder.entries(), QStringList{"PochiponSW.ini"});
}

// A FIFO would block a plain open for reading with no writer, so it must not be read.
void makeFifo(const IniFileFolder& folder) {
  ASSERT_EQ(mkfifo(QFile::encodeName(folder.path()).constData(), 0644), 0);
}

void linkTo(const IniFileFolder& folder, const char* target) {
  ASSERT_EQ(symlink(target, QFile::encodeName(folder.path()).constData()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    IniFile, UnreadableFileTest,
    testing::Values(
        UnreadableCase{"Fifo", makeFifo},
        UnreadableCase{"LinkToDevZero", [](const IniFileFolder& f) { linkTo(f, "/dev/zero"); }},
        UnreadableCase{"LinkToDevNull", [](const IniFileFolder& f) { linkTo(f, "/dev/null"); }},
        UnreadableCase{
            "Folder",
            [](const IniFileFolder& f) { ASSERT_TRUE(QDir(f.folder()).mkdir("PochiponSW.ini")); }},
        UnreadableCase{"OverTheReadCap",
                       [](const IniFileFolder& f) {
                         // The text ends up the length of the header, 10 bytes, past
                         // kLargestReadFile.
                         f.put("[a]\r\nk=1\r\n" + QByteArray(ini::kLargestReadFile, ';'));
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// The same header padded with ';' to exactly kLargestReadFile, then one byte more. At the cap the
// file loads and k reads 1; one byte over, it is both unreadable and tooLarge, and k gives the
// fallback.
TEST(IniFileRead, AFileAtTheReadCapIsReadAndOneByteMoreIsTooLarge) {
  const QByteArray head = "[a]\r\nk=1\r\n";
  for (const qsizetype size : {ini::kLargestReadFile, ini::kLargestReadFile + 1}) {
    SCOPED_TRACE(size);
    IniFileFolder folder;
    folder.put(head + QByteArray(size - head.size(), ';'));
    IniFile ini(folder.path());
    const bool read = size <= ini::kLargestReadFile;
    EXPECT_EQ(ini.unreadable(), !read);
    EXPECT_EQ(ini.tooLarge(), !read);
    EXPECT_EQ(ini.readInteger("a", "k", 0), read ? 1 : 0);
  }
}

// A file that was read takes any change a save makes: the longest value in a hundred keys
// stays below the cap of a save. Past that cap the text is refused and the old file kept.
TEST(IniFileSave, AFileThatWasReadIsSavedAfterAChange) {
  // old is exactly kLargestReadFile bytes, the largest file a read accepts, and it ends without a
  // line break.
  const QByteArray head = "[a]\r\nk=1\r\n";
  const QByteArray old = head + QByteArray(ini::kLargestReadFile - head.size(), ';');
  {
    IniFileFolder folder;
    folder.put(old);
    IniFile ini(folder.path());
    ASSERT_FALSE(ini.unreadable());
    for (int n = 0; n < 100; ++n)
      ini.writeString("b", QString::number(n), QString(ini::kLongestValue, u'あ'));
    ini.save();
    EXPECT_GT(folder.contents().size(), old.size() + 100 * ini::kLongestValue);
  }
  // "[b]", "k=" and two line ends come with it.
  const qsizetype grownPastTheSaveCap = platform::kMaxWholeFileSize - old.size() - 8;
  IniFileFolder folder;
  folder.put(old);
  IniFile ini(folder.path());
  ini.writeString("b", "k", QString(grownPastTheSaveCap, u'x'));
  expectWriteErrorFrom(ini);
  // EXPECT_TRUE instead of EXPECT_EQ keeps a mismatch from printing megabytes of bytes.
  EXPECT_TRUE(folder.contents() == old);
  EXPECT_EQ(folder.entries(), QStringList{"PochiponSW.ini"});
}

// The link is followed for reading, and save() writes the target while leaving the path a symbolic
// link.
TEST(IniFileRead, LinkToAFileIsReadAndTheSaveWritesItsTarget) {
  IniFileFolder folder;
  folder.put("[a]\r\nk=1\r\n", "target.ini");
  ASSERT_EQ(symlink("target.ini", QFile::encodeName(folder.path()).constData()), 0);
  IniFile ini(folder.path());
  EXPECT_FALSE(ini.unreadable());
  EXPECT_EQ(ini.readInteger("a", "k", 0), 1);
  ini.writeInteger("a", "k", 2);
  ini.save();
  EXPECT_TRUE(QFileInfo(folder.path()).isSymLink());
  EXPECT_EQ(folder.contents("target.ini"), "[a]\r\nk=2\r\n");
}

// A missing file, even under a missing folder, is not unreadable: that flag is only for an entry
// that exists but cannot be loaded.
TEST(IniFileRead, MissingFileIsNotUnreadable) {
  IniFileFolder folder;
  for (const QString& path : {folder.path(), folder.path("gone/PochiponSW.ini")})
    EXPECT_FALSE(IniFile(path).unreadable()) << path.toStdString();
}

// ---- bad input ----

QByteArray randomBytes(qsizetype size) {
  // Fixed seed: the junk is the same on every run, so a failure repeats.
  std::mt19937 generator(20240601);
  std::uniform_int_distribution<int> byte(0, 255);
  QByteArray bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(byte(generator));
  return bytes;
}

// One MiB of random bytes, then '\n' so the header starts its own line. The good section is still
// found, and the junk is written back untouched ahead of the changed key.
TEST(IniFileBadInput, BinaryJunkBeforeAGoodSection) {
  IniFileFolder folder;
  const QByteArray junk = randomBytes(1 << 20);
  folder.put(junk + "\n[good]\r\nk=42\r\n");
  IniFile ini(folder.path());
  EXPECT_EQ(ini.readInteger("good", "k", 0), 42);
  EXPECT_EQ(ini.readString("good", "missing", kFallback), kFallback);
  EXPECT_EQ(ini.readInteger("a", "k", -1), -1);
  ini.writeInteger("good", "k", 7);
  ini.save();
  EXPECT_EQ(folder.contents(), junk + "\n[good]\r\nk=7\r\n");
}

// The junk ends with '\n', so the appended section needs no extra line break. Sections "a", "" and
// "[" all miss, and a bool read with an empty key gives its fallback.
TEST(IniFileBadInput, OnlyJunkGivesFallbacksAndAWriteKeepsIt) {
  IniFileFolder folder;
  const QByteArray junk = randomBytes(300000) + '\n';
  folder.put(junk);
  IniFile ini(folder.path());
  for (const char* section : {"a", "", "["}) {
    EXPECT_EQ(ini.readString(section, "k", kFallback), kFallback);
    EXPECT_TRUE(ini.readBool(section, "", true));
  }
  ini.writeBool("a", "k", true);
  ini.save();
  EXPECT_EQ(folder.contents(), junk + "[a]\r\nk=1\r\n");
}

// A NUL is kept inside a value, so "1" followed by NUL is no integer. A section header with a NUL
// matches only a name that has the NUL too.
TEST(IniFileBadInput, NulBytes) {
  IniFileFolder folder;
  folder.put(raw("[a]\r\nk=x\0y\r\n\0\0\0\r\nn=1\0\r\n[b\0]\r\nj=1\r\n"));
  IniFile ini(folder.path());
  EXPECT_EQ(ini.readString("a", "k", kFallback), QString::fromUtf16(u"x\0y", 3));
  EXPECT_EQ(ini.readInteger("a", "n", -1), -1);
  EXPECT_EQ(ini.readString("b", "j", kFallback), kFallback);
  EXPECT_EQ(ini.readString(QString::fromUtf16(u"b\0", 2), "j", kFallback), "1");
}

// Bytes that form no CP932 character read as U+FFFD: two for k's value and one for the section
// name \x80, which is then looked up under that replacement character. A value with a stray byte
// is no integer, and the key spelled lead with a stray byte is not found as lead.
TEST(IniFileBadInput, InvalidCp932Bytes) {
  IniFileFolder folder;
  folder.put(
      "[a]\r\nk=\x81\xff\r\nn=1\x81\r\n\x82=3\r\nlead\x81=4\r\n[\x80]\r\nj=5\r\nm=6\x81\r\n[\x81]"
      "\r\nj=7");
  IniFile ini(folder.path());
  EXPECT_EQ(ini.readString("a", "k", kFallback), u"\uFFFD\uFFFD"_qs);
  EXPECT_EQ(ini.readInteger("a", "n", -1), -1);
  EXPECT_EQ(ini.readString("a", "lead", kFallback), kFallback);
  EXPECT_EQ(ini.readString(u"\uFFFD"_qs, "j", kFallback), "5");
  EXPECT_EQ(ini.readInteger(u"\uFFFD"_qs, "m", -1), -1);
  // 0x81 0x5D is a character: the bracket is its second byte, the header has no end.
  EXPECT_EQ(ini.readInteger(u"‐"_qs, "j", -1), 7);
}

// Lines of a hundred thousand characters neither hide later lines nor break lookups. A long value
// is still cut at 2047 characters, while a long key and a long section name are matched whole.
TEST(IniFileBadInput, LinesOfAHundredThousandCharacters) {
  IniFileFolder folder;
  const QByteArray longJunk = toCp932(QString(100000, u'あ'));
  const QByteArray longKey(100000, 'K');
  folder.put("[a]\r\n" + longJunk + "\r\n" + longKey + "=v\r\nk=" + QByteArray(100000, 'x') +
             "\r\n[" + QByteArray(100000, 's') + "]\r\nj=1\r\n");
  IniFile ini(folder.path());
  EXPECT_EQ(ini.readString("a", "k", kFallback), QString(2047, u'x'));
  EXPECT_EQ(ini.readString("a", QString::fromLatin1(longKey), kFallback), "v");
  EXPECT_EQ(ini.readInteger(QString(100000, u's'), "j", 0), 1);
  EXPECT_EQ(ini.readString("a", "missing", kFallback), kFallback);
}

// Around ten MiB of keys, each line ending in CRLF. The last key is asked in upper case to show
// case is ignored, and the new key lands after the end section's last key, so the file only grows
// by that line.
TEST(IniFileBadInput, TenMegabytes) {
  IniFileFolder folder;
  QByteArray big = "[big]\r\n";
  int keys = 0;
  while (big.size() < 10 * 1024 * 1024) big += "key" + QByteArray::number(keys++) + "=value\r\n";
  big += "[end]\r\nk=1\r\n";
  folder.put(big);
  IniFile ini(folder.path());
  EXPECT_EQ(ini.readString("big", "key0", kFallback), "value");
  EXPECT_EQ(ini.readString("big", "KEY" + QString::number(keys - 1), kFallback), "value");
  EXPECT_EQ(ini.readInteger("end", "k", 0), 1);
  ini.writeInteger("end", "j", 2);
  ini.save();
  EXPECT_EQ(folder.contents(), big + "j=2\r\n");
}

// The whole file is the header line "[a]" with text after the bracket, which is ignored, so
// section a has no keys and every lookup in it falls back.
TEST(IniFileBadInput, TenMegabytesWithoutALineBreak) {
  IniFileFolder folder;
  folder.put("[a]" + QByteArray(10 * 1024 * 1024, '='));
  IniFile ini(folder.path());
  EXPECT_EQ(ini.readString("a", "", kFallback), kFallback);
  EXPECT_EQ(ini.readInteger("a", "k", 3), 3);
}

}  // namespace
