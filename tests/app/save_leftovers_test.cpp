// What killed saves and exports left in the data folder is cleared at start, once it is
// over a minute old; everything else there stays.

#include "app/save_leftovers.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/file_age.h"
#include "tests/support/qstring_printer.h"

using namespace Qt::Literals::StringLiterals;

namespace {

struct Entry {
  QString name;
  int ageSeconds;
  bool removed;
};

TEST(SaveLeftoversAtStart, OnlyTheProgramsOwnOldNewFilesGo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const Entry entries[] = {
      {u"PochiponSW.ini"_s, 3600, false},
      {u"PochiponSW.ini.new-aB3xYz"_s, 61, true},
      {u"PochiponSW.ini.new-Fresh1"_s, 30, false},  // another copy may be saving now
      {u"1.txt"_s, 3600, false},
      {u"1.txt.new-000000"_s, 3600, true},
      {u"8.txt.new-zzzzzz"_s, 120, true},
      {u"3.txt.new-Fresh2"_s, 0, false},
      {u"9.txt.new-aB3xYz"_s, 3600, false},  // no file of the program's
      {u"notes.txt.new-aB3xYz"_s, 3600, false},
      {u"1.txt.new-abc"_s, 3600, false},
      {u"1.txt.new-ab.def"_s, 3600, false},
      {u"1.wav.new-aB3xYz"_s, 3600, false},
      // The exports made in the folder: the record's CSV, a history's CSV or PDF.
      {u"記録.csv.new-aB3xYz"_s, 3600, true},
      {u"履歴 2026.PDF.new-q1w2e3"_s, 61, true},
      {u"記録.csv.new-Fresh3"_s, 10, false},
      {u"記録.csv"_s, 3600, false},
      {u"memo.odt.new-aB3xYz"_s, 3600, false},
      {u".new-aB3xYz"_s, 3600, false},
  };
  for (const Entry& entry : entries) {
    const QString path = dir.filePath(entry.name);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(test_support::backdate(path, entry.ageSeconds));
  }
  app::removeLeftoversOfSaves(dir.path() + u'/');
  QStringList kept;
  for (const Entry& entry : entries)
    if (!entry.removed) kept << entry.name;
  kept.sort();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), kept);
}

}  // namespace
