// A save killed at any point leaves the old settings file or the new one, whole: never
// the first keys new and the rest old, never a cut line. A new file left by a killed
// save is removed by the next save once it is over a minute old.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/whole_file.h"
#include "settings/settings_file.h"
#include "tests/support/file_age.h"
#include "tests/support/killed_saves.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Two sets of settings that differ in every key the program reads.
settings::Settings first() {
  settings::Settings s;
  s.version = u"Ver 1.0"_s;
  s.pressReaction = true;
  s.tremorFilter = true;
  s.tremorTime = 1;
  s.hardToReleaseTime = 1;
  s.switchCount = u" 8"_s;
  return s;
}

settings::Settings second() {
  settings::Settings s;
  s.version = u"Ver 1.0"_s;
  s.releaseReaction = true;
  s.tremorTime = 11;
  s.hardToRelease = true;
  s.hardToReleaseTime = 9;
  s.eventOption = true;
  s.eventKeys.fill(true);
  s.sound = true;
  s.switchCount = u" 4"_s;
  for (int n = 0; n < int(s.picturePaths.size()); ++n)
    s.picturePaths[n] = u"/home/利用者/写真/スイッチ%1.jpg"_s.arg(n + 1);
  return s;
}

// The settings file of the folder of path.
void saveTo(const QString& path, const settings::Settings& values) {
  settings::save(QFileInfo(path).path() + u'/', values);
}

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

QStringList leftovers(const QString& folder) {
  QStringList found;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
    if (platform::isLeftoverOfSave(name, u"PochiponSW.ini"_s)) found << name;
  }
  return found;
}

TEST(SettingsKilledDuringSave, LeavesTheOldOrTheNewFileWhole) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(u"PochiponSW.ini"_s);
  saveTo(path, first());
  const QByteArray firstBytes = contents(path);
  saveTo(path, second());
  const QByteArray secondBytes = contents(path);
  ASSERT_NE(firstBytes, secondBytes);

  KilledSaves saves([&path](int call) { saveTo(path, call % 2 ? first() : second()); }, 20261216);
  int killedWithANewFileLeft = 0;
  saves.killRuns(200, [&] {
    const QByteArray left = contents(path);
    ASSERT_TRUE(left == firstBytes || left == secondBytes) << left.toStdString();
    const QStringList strays = leftovers(dir.path());
    EXPECT_LE(strays.size(), 1) << strays.join(u' ').toStdString();
    if (!strays.isEmpty()) ++killedWithANewFileLeft;
    // As if the next save came a while later: a fresh new file may be another copy's.
    for (const QString& stray : strays)
      ASSERT_TRUE(test_support::backdate(dir.filePath(stray), 61));
  });
  ASSERT_FALSE(HasFatalFailure());
  RecordProperty("kills_that_left_a_new_file", killedWithANewFileLeft);

  saveTo(path, first());
  EXPECT_EQ(contents(path), firstBytes);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{u"PochiponSW.ini"_s});
}

}  // namespace
