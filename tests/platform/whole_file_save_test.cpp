// Saving a settings or notes file whole: what is saved can be read again, and the write
// in place of a folder that takes no new file never leaves the file shorter than both
// its old and its new text, even on a full disk or when killed on the way.

#include "platform/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/file_permissions.h"
#include "tests/support/full_tmpfs.h"
#include "tests/support/killed_saves.h"
#include "tests/support/qstring_printer.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

bool put(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList entries(const QString& folder) {
  return QDir(folder).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool setMode(const QString& path, mode_t mode) {
  return chmod(QFile::encodeName(path).constData(), mode) == 0;
}

ino_t inodeOf(const QString& path) {
  struct stat status{};
  return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// Two texts of different letters differ at every offset: a mix of both then shows where
// one ends and the other begins.
QByteArray text(char letter, qsizetype size) { return QByteArray(size, letter); }

// ---- the read cap ----

struct CapCase {
  const char* name;
  qsizetype size;
  bool saved;
};

void PrintTo(const CapCase& c, std::ostream* out) { *out << c.name; }

class SaveAtTheReadCapTest : public testing::TestWithParam<CapCase> {};

// A larger text would be saved and then never read again: the old file would stand
// for good behind "cannot open".
TEST_P(SaveAtTheReadCapTest, SavesOnlyWhatCanBeReadAgain) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(u"PochiponSW.ini"_s);
  const QByteArray old = "[a]\r\nk=1\r\n";
  ASSERT_TRUE(put(path, old));
  const QByteArray bytes = text('s', GetParam().size);
  EXPECT_EQ(platform::saveWholeFile(path, bytes), GetParam().saved);
  const platform::WholeFile read = platform::readWholeFile(path);
  ASSERT_EQ(read.state, platform::WholeFile::State::Read);
  EXPECT_TRUE(read.bytes == (GetParam().saved ? bytes : old));
  EXPECT_EQ(entries(dir.path()), QStringList{u"PochiponSW.ini"_s});
}

INSTANTIATE_TEST_SUITE_P(
    WholeFile, SaveAtTheReadCapTest,
    testing::Values(CapCase{"OneUnder", platform::kMaxWholeFileSize - 1, true},
                    CapCase{"AtTheCap", platform::kMaxWholeFileSize, true},
                    CapCase{"OneOver", platform::kMaxWholeFileSize + 1, false}),
    [](const testing::TestParamInfo<CapCase>& info) { return info.param.name; });

// ---- a folder that takes no new file ----

// A folder of the test's own, read-only, holding one file the user may write; root is
// held to its mode while this lives.
class ReadOnlyFolder {
 public:
  ReadOnlyFolder(const QString& parent, const QByteArray& old)
      : folder_(parent + u"/read-only"_s), path_(folder_ + u"/1.txt"_s) {
    ok_ = QDir().mkpath(folder_) && put(path_, old) && setMode(folder_, 0555) && held_.ok();
  }
  ~ReadOnlyFolder() { setMode(folder_, 0755); }
  bool ok() const { return ok_; }
  const QString& folder() const { return folder_; }
  const QString& path() const { return path_; }

 private:
  QString folder_;
  QString path_;
  HeldToFilePermissions held_;
  bool ok_ = false;
};

struct InPlaceCase {
  const char* name;
  qsizetype oldSize;
  qsizetype newSize;
};

void PrintTo(const InPlaceCase& c, std::ostream* out) { *out << c.name; }

const InPlaceCase kInPlaceCases[] = {
    {"Shorter", 20000, 9000},
    {"Longer", 9000, 20000},
    {"SameLength", 9000, 9000},
    {"Empty", 9000, 0},
};

class InPlaceTest : public testing::TestWithParam<InPlaceCase> {
 protected:
  QTemporaryDir dir;
};

TEST_P(InPlaceTest, WritesTheFileItselfToExactlyTheNewText) {
  ReadOnlyFolder folder(dir.path(), text('o', GetParam().oldSize));
  ASSERT_TRUE(folder.ok());
  const ino_t before = inodeOf(folder.path());
  const QByteArray bytes = text('n', GetParam().newSize);
  EXPECT_TRUE(platform::saveWholeFile(folder.path(), bytes));
  EXPECT_TRUE(contents(folder.path()) == bytes);
  EXPECT_EQ(inodeOf(folder.path()), before);
  EXPECT_EQ(entries(folder.folder()), QStringList{u"1.txt"_s});
}

INSTANTIATE_TEST_SUITE_P(WholeFile, InPlaceTest, testing::ValuesIn(kInPlaceCases),
                         [](const testing::TestParamInfo<InPlaceCase>& info) {
                           return info.param.name;
                         });

// Without room for the new text the file is not touched at all; a text that needs no more
// room than the old one had is written.
TEST(InPlaceOnAFullDisk, FailsUntouchedWithoutRoomAndWritesWhatFits) {
  FullTmpfs disk;
  if (!disk.ok())
    GTEST_SKIP() << "a full disk needs a tmpfs of our own: " << disk.reason().toStdString();
  for (const InPlaceCase& c : kInPlaceCases) {
    SCOPED_TRACE(c.name);
    const QByteArray old = text('o', c.oldSize);
    ReadOnlyFolder folder(disk.folder() + u"in-place"_s, old);
    ASSERT_TRUE(folder.ok());
    ASSERT_TRUE(disk.fill());
    const QByteArray bytes = text('n', c.newSize);
    // A page holds 4096 bytes: what rounds up to more pages than the old text needs room.
    const bool fits = (c.newSize + 4095) / 4096 <= (c.oldSize + 4095) / 4096;
    EXPECT_EQ(platform::saveWholeFile(folder.path(), bytes), fits);
    EXPECT_TRUE(contents(folder.path()) == (fits ? bytes : old));
    EXPECT_EQ(entries(folder.folder()), QStringList{u"1.txt"_s});
    disk.empty();
  }
}

// ---- killed during the write in place ----

// Whether what a killed write of next over previous left is allowed: the previous text,
// or a prefix of the next one followed by the previous text from that offset on (the
// whole next text when the old tail was cut off already). The two texts differ at every
// offset, so the prefix is as long as the bytes they share at the start.
bool isSpliceOf(const QByteArray& left, const QByteArray& previous, const QByteArray& next) {
  qsizetype prefix = 0;
  while (prefix < left.size() && prefix < next.size() && left[prefix] == next[prefix]) ++prefix;
  if (left == next) return true;
  return left.sliced(prefix) == previous.sliced(std::min(prefix, previous.size())) &&
         left.size() == std::max(prefix, previous.size());
}

TEST(InPlaceKilled, NeverLeavesTheFileShorterThanBothTexts) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Long texts, so that a kill can land inside the write of one of them.
  const QByteArray longText = text('L', 3 * 1024 * 1024);
  const QByteArray shortText = text('s', 1024 * 1024);
  ReadOnlyFolder folder(dir.path(), longText);
  ASSERT_TRUE(folder.ok());
  const QString path = folder.path();
  const ino_t inode = inodeOf(path);

  // The child keeps the permissions the parent is held to. What a failed save would
  // leave is checked as what a killed one leaves.
  KilledSaves saves(
      [&](int call) { platform::saveWholeFile(path, call % 2 ? shortText : longText); }, 20261217);
  int cutInside = 0;
  saves.killRuns(200, [&] {
    const QByteArray left = contents(path);
    ASSERT_TRUE(isSpliceOf(left, longText, shortText) || isSpliceOf(left, shortText, longText))
        << "size " << left.size();
    ASSERT_GE(left.size(), shortText.size());
    if (left != longText && left != shortText) ++cutInside;
    EXPECT_EQ(entries(folder.folder()), QStringList{u"1.txt"_s});
  });
  ASSERT_FALSE(HasFatalFailure());
  RecordProperty("kills_inside_a_write", cutInside);

  ASSERT_TRUE(platform::saveWholeFile(path, shortText));
  EXPECT_TRUE(contents(path) == shortText);
  EXPECT_EQ(inodeOf(path), inode) << "the file was replaced, not written in place";
}

}  // namespace
