/*
 * These tests cover reading and writing one notes file. notesFromBytes turns the raw file bytes
 * into text with '\n' breaks and records which line break the file used. notesBytes and
 * notesBytesReplacing encode the text back with a chosen break, and asLines adds a final break to
 * edited text. readNotesFile and writeNotesFile read the whole file or replace it, up to
 * kLargestNotesFile bytes. On failure they throw FileOpenError or FileCreateError, whose message
 * holds the full path. The file tests check afterwards that no extra entry is left in the folder.
 */
#include "notes/notes_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/full_tmpfs.h"
#include "tests/support/qstring_printer.h"

using namespace Qt::Literals::StringLiterals;
using notes::LineBreak;

namespace {

// QByteArray(const char*) stops at the first NUL byte, so no text passed here may contain one.
QByteArray bytes(const char* text) { return QByteArray(text); }

// One row of the read test; name also becomes the generated test name, so each must be unique and
// use only letters and digits.
struct ReadCase {
  const char* name;
  QByteArray bytes;
  QString text;
  LineBreak lineBreak;
};

// Found by gtest through argument lookup, so a failing row prints as its name instead of a dump of
// its bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class NotesFromBytesTest : public testing::TestWithParam<ReadCase> {};

// content.bytes must equal the input exactly, next to the decoded text.
TEST_P(NotesFromBytesTest, GivesTheBoxTextAndTheLineBreaks) {
  const notes::NotesContent content = notes::notesFromBytes(GetParam().bytes);
  EXPECT_EQ(content.bytes, GetParam().bytes);
  EXPECT_EQ(content.text, GetParam().text);
  EXPECT_EQ(content.lineBreak, GetParam().lineBreak);
}

// The first break found decides Lf or CrLf, and a lone CR counts as a break of the CrLf kind. No
// break or an empty file defaults to CrLf, and each undecodable byte becomes U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Notes, NotesFromBytesTest,
    testing::Values(
        // "反応" and "表" (its second byte is a backslash)
        ReadCase{"CrLf", bytes("\x94\xbd\x89\x9e\r\n\x95\x5c\r\n"), u"反応\n表\n"_s,
                 LineBreak::CrLf},
        ReadCase{"Lf", bytes("a\nb\n"), u"a\nb\n"_s, LineBreak::Lf},
        ReadCase{"NoBreakIsCrLf", bytes("one line"), u"one line"_s, LineBreak::CrLf},
        ReadCase{"EmptyIsCrLf", QByteArray(), QString(), LineBreak::CrLf},
        ReadCase{"LoneCarriageReturnsAreBreaks", bytes("a\rb\r"), u"a\nb\n"_s, LineBreak::CrLf},
        ReadCase{"FirstBreakDecides", bytes("a\nb\r\nc"), u"a\nb\nc"_s, LineBreak::Lf},
        ReadCase{"FirstBreakDecidesCrLf", bytes("a\r\nb\nc"), u"a\nb\nc"_s, LineBreak::CrLf},
        ReadCase{"BytesThatAreNotCp932", bytes("a\x81\r\n\xa0z"), u"a\uFFFD\n\uFFFDz"_s,
                 LineBreak::CrLf}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// Each '\n' becomes the requested break and no break is added at the end; the backslash and tilde
// stay single ASCII bytes.
TEST(NotesBytes, WriteTheTextWithTheGivenBreaks) {
  EXPECT_EQ(notes::notesBytes(u"反応\n表\\~\n"_s, LineBreak::CrLf),
            bytes("\x94\xbd\x89\x9e\r\n\x95\x5c\\~\r\n"));
  EXPECT_EQ(notes::notesBytes(u"a\nb"_s, LineBreak::Lf), bytes("a\nb"));
  EXPECT_EQ(notes::notesBytes(u"a\nb"_s, LineBreak::CrLf), bytes("a\r\nb"));
}

// Text and break kind read from a file recreate it byte for byte, even without a final break or
// when the file is only breaks.
TEST(NotesBytes, ReadingThenWritingAnUnchangedTextGivesTheSameBytes) {
  for (const QByteArray& file : {bytes("\x94\xbd\x89\x9e\r\nhttp://a.jp/\r\n"),
                                 bytes("\x95\x5c\nno final break"), bytes("\r\n\r\n")}) {
    const notes::NotesContent content = notes::notesFromBytes(file);
    EXPECT_EQ(notes::notesBytes(content.text, content.lineBreak), file);
  }
}

// asLines adds '\n' only to non-empty text that lacks one; an empty text stays empty, and a lone
// break or trailing blank lines are kept.
TEST(NotesBytes, AChangedTextIsSavedAsLinesEachWithItsBreak) {
  const struct {
    QString text;
    QString lines;
  } cases[] = {
      {u"a\nb"_s, u"a\nb\n"_s}, {u"a\nb\n"_s, u"a\nb\n"_s}, {u"a"_s, u"a\n"_s},
      {u"\n"_s, u"\n"_s},       {u"a\n\n"_s, u"a\n\n"_s},   {QString(), QString()},
  };
  // The text is streamed so a failing row names its input.
  for (const auto& c : cases) EXPECT_EQ(notes::asLines(c.text), c.lines) << c.text.toStdString();
  // asLines supplies the final break, then notesBytes writes both breaks as CR LF.
  EXPECT_EQ(notes::notesBytes(notes::asLines(u"メモ\nab"_s), LineBreak::CrLf),
            bytes("\x83\x81\x83\x82\r\nab\r\n"));
}

// notesBytes refuses the whole text (nullopt) if any character cannot be encoded, while
// notesBytesReplacing writes one '?' for each. The emoji counts as one '?' although it is a
// surrogate pair. charactersWithoutCp932 lists each offending character once, in order of first
// appearance.
TEST(NotesBytes, TextWithCharactersOutsideCp932) {
  const QString text = u"a😀b한\n😀"_s;
  EXPECT_EQ(notes::notesBytes(text, LineBreak::CrLf), std::nullopt);
  EXPECT_EQ(notes::notesBytesReplacing(text, LineBreak::CrLf), bytes("a?b?\r\n?"));
  EXPECT_EQ(notes::charactersWithoutCp932(text), u"😀한"_s);
  EXPECT_EQ(notes::charactersWithoutCp932(u"反応 ①\n"_s), QString());
  // What a byte that was not CP932 became cannot be written back as it was.
  EXPECT_EQ(notes::charactersWithoutCp932(u"x\uFFFD"_s), u"\uFFFD"_s);
}

// Each test gets a fresh temporary folder that is removed when the test ends.
class NotesFileTest : public testing::Test {
 protected:
  QString path(const QString& name) const { return folder.path() + u"/"_s + name; }
  QStringList folderEntries() const {
    // Hidden entries are listed too, so a leftover hidden temporary file from a write would show
    // up.
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  }
  // An ASSERT failing here ends only this helper, not the calling test; the failure is still
  // recorded.
  void put(const QString& name, const QByteArray& content) const {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  static QByteArray contentOf(const QString& path) {
    QFile file(path);
    // An unreadable file gives a marker no test writes, so it cannot pass as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
  }

  QTemporaryDir folder;
};

TEST_F(NotesFileTest, ReadsTheFileWhole) {
  QByteArray big;
  // 4600 lines with CR LF breaks make a file large enough to catch a partial read; the text must
  // hold one '\n' per line and no CR.
  for (int line = 0; line < 4600; ++line) big += bytes("\x94\xbd\x89\x9e line\r\n");
  put(u"3.txt"_s, big);
  const notes::NotesContent content = notes::readNotesFile(path(u"3.txt"_s));
  EXPECT_EQ(content.bytes, big);
  EXPECT_EQ(content.text.count(u'\n'), 4600);
  EXPECT_FALSE(content.text.contains(u'\r'));

  // A file of one line at the size cap is read too.
  const QByteArray line(notes::kLargestNotesFile, 'x');
  put(u"4.txt"_s, line);
  EXPECT_EQ(notes::readNotesFile(path(u"4.txt"_s)).bytes, line);
}

TEST_F(NotesFileTest, MissingOrUnreadableFileGivesTheOpenErrorWithTheFullPath) {
  ASSERT_TRUE(QDir(folder.path()).mkdir(u"dir.txt"_s));
  ASSERT_EQ(mkfifo(QFile::encodeName(path(u"fifo.txt"_s)).constData(), 0644), 0);
  ASSERT_TRUE(QFile::link(u"/dev/zero"_s, path(u"zero.txt"_s)));
  // One byte over the cap must be refused like the files that cannot be opened.
  put(u"big.txt"_s, QByteArray(notes::kLargestNotesFile + 1, 'x'));
  for (const QString& name :
       {u"9.txt"_s, u"dir.txt"_s, u"fifo.txt"_s, u"zero.txt"_s, u"big.txt"_s}) {
    try {
      notes::readNotesFile(path(name));
      // Reached only if no exception is thrown; an exception of another type escapes and fails the
      // test.
      ADD_FAILURE() << "no error for " << name.toStdString();
    } catch (const notes::FileOpenError& error) {
      EXPECT_EQ(QString::fromUtf8(error.what()), u"ファイル "_s + path(name) + u" は開けません"_s);
    }
  }
}

TEST_F(NotesFileTest, WritingReplacesTheFileWholeAndLeavesNothingElse) {
  put(u"1.txt"_s, QByteArray(5000, 'x'));
  // A shorter write over 5000 bytes must leave no tail of the old content.
  notes::writeNotesFile(path(u"1.txt"_s), bytes("\x95\x5c\r\nshort"));
  EXPECT_EQ(contentOf(path(u"1.txt"_s)), bytes("\x95\x5c\r\nshort"));
  notes::writeNotesFile(path(u"2.txt"_s), bytes("new"));
  EXPECT_EQ(contentOf(path(u"2.txt"_s)), bytes("new"));
  // Only the two targets remain, so no temporary or backup file is left beside them.
  EXPECT_EQ(folderEntries(), (QStringList{u"1.txt"_s, u"2.txt"_s}));
}

TEST_F(NotesFileTest, WritingKeepsTheFilePermissions) {
  put(u"1.txt"_s, bytes("old"));
  const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  ASSERT_TRUE(QFile::setPermissions(path(u"1.txt"_s), ownerOnly));
  const QFileDevice::Permissions before = QFile::permissions(path(u"1.txt"_s));
  notes::writeNotesFile(path(u"1.txt"_s), bytes("new"));
  EXPECT_EQ(QFile::permissions(path(u"1.txt"_s)), before);
  // Checks the setup itself: without an owner-only mode, the equality above would prove nothing.
  EXPECT_FALSE(before & QFileDevice::ReadOther);
}

TEST_F(NotesFileTest, UnwritableFileGivesTheCreateErrorWithTheFullPathAndLeavesNoTrace) {
  // A directory cannot be written as a file, and a folder that does not exist cannot hold one.
  ASSERT_TRUE(QDir(folder.path()).mkdir(u"4.txt"_s));
  const QString inMissingFolder = path(u"gone/5.txt"_s);
  for (const QString& target : {path(u"4.txt"_s), inMissingFolder}) {
    try {
      notes::writeNotesFile(target, bytes("text"));
      ADD_FAILURE() << "no error for " << target.toStdString();
    } catch (const notes::FileCreateError& error) {
      EXPECT_EQ(QString::fromUtf8(error.what()), u"ファイル "_s + target + u" を作成できません"_s);
    }
  }
  // A failed write leaves only the directory that was already there.
  EXPECT_EQ(folderEntries(), QStringList{u"4.txt"_s});
}

// Notes the dialog could not open again are not saved: the old file stays.
TEST_F(NotesFileTest, ATextPastTheReadCapGivesTheCreateErrorAndKeepsTheFile) {
  constexpr qsizetype kCap = notes::kLargestNotesFile;
  put(u"1.txt"_s, bytes("old"));
  try {
    // kCap + 1 bytes must be refused before the old file is touched, while exactly kCap bytes is
    // written and read back.
    notes::writeNotesFile(path(u"1.txt"_s), QByteArray(kCap + 1, 'x'));
    ADD_FAILURE() << "no error";
  } catch (const notes::FileCreateError& error) {
    EXPECT_EQ(QString::fromUtf8(error.what()),
              u"ファイル "_s + path(u"1.txt"_s) + u" を作成できません"_s);
  }
  EXPECT_EQ(contentOf(path(u"1.txt"_s)), bytes("old"));
  notes::writeNotesFile(path(u"1.txt"_s), QByteArray(kCap, 'x'));
  EXPECT_EQ(notes::readNotesFile(path(u"1.txt"_s)).bytes.size(), kCap);
  EXPECT_EQ(folderEntries(), QStringList{u"1.txt"_s});
}

// Closing the notes unchanged on a full disk writes the same bytes again: that save
// must fail and keep the file, not leave it empty.
TEST(NotesFileFullDisk, AFailedWriteKeepsTheOldFileAndLeavesNothingElse) {
  FullTmpfs disk;
  // Where no such disk can be set up, the test is skipped rather than failed.
  if (!disk.ok())
    GTEST_SKIP() << "a full disk needs a tmpfs of our own: " << disk.reason().toStdString();
  const QString one = disk.folder() + u"1.txt"_s;
  const QByteArray notes = QByteArray("\x83\x81\x83\x82 http://a.example.jp/\r\n").repeated(200);
  notes::writeNotesFile(one, notes);
  ASSERT_TRUE(disk.fill());
  // After fill(), rewriting the existing file with identical bytes and creating a new one must
  // both fail. The old content survives, and only 1.txt and the filler entry remain.
  for (const QString& target : {one, disk.folder() + u"2.txt"_s}) {
    try {
      notes::writeNotesFile(target, notes);
      ADD_FAILURE() << "no error for " << target.toStdString();
    } catch (const notes::FileCreateError& error) {
      EXPECT_EQ(QString::fromUtf8(error.what()), u"ファイル "_s + target + u" を作成できません"_s);
    }
  }
  EXPECT_EQ(notes::readNotesFile(one).bytes, notes);
  EXPECT_EQ(QDir(disk.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{u"1.txt"_s, u"filler"_s}));
  // Once space is freed, the same file can be written again, so the failed write left nothing in
  // the way.
  disk.empty();
  notes::writeNotesFile(one, "new");
  EXPECT_EQ(notes::readNotesFile(one).bytes, "new");
}

}  // namespace
