// A save killed at any point leaves the old settings file or the new one, whole: never
// the first keys new and the rest old, never a cut line. A new file left by a killed
// save is removed by the next save once it is over a minute old.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/whole_file.h"
#include "settings/settings_file.h"
#include "tests/support/file_age.h"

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
  s.eventTab = s.eventEnter = s.eventSpace = s.eventLeftClick = true;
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

// Saves the two sets in turn until killed; a byte on the pipe once the first save is done.
[[noreturn]] void saveUntilKilled(const QString& path, int ready) {
  saveTo(path, second());
  const char byte = 1;
  if (write(ready, &byte, 1) != 1) _exit(2);
  for (bool toFirst = true;; toFirst = !toFirst) saveTo(path, toFirst ? first() : second());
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

  // Kill points spread over about three saves, whatever a save costs on this disk.
  QElapsedTimer clock;
  clock.start();
  constexpr int kTimedSaves = 10;
  for (int i = 0; i < kTimedSaves; ++i) saveTo(path, i % 2 ? second() : first());
  const auto saveMicroseconds = std::max<qint64>(clock.nsecsElapsed() / 1000 / kTimedSaves, 1);
  std::mt19937 random(20261216);
  std::uniform_int_distribution<qint64> delay(0, 3 * saveMicroseconds);

  constexpr int kRuns = 200;
  int killedWithANewFileLeft = 0;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE(run);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      saveUntilKilled(path, ready[1]);
    }
    close(ready[1]);
    char byte = 0;
    const bool started = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(started) << "the saving child never finished its first save";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended on its own";

    const QByteArray left = contents(path);
    ASSERT_TRUE(left == firstBytes || left == secondBytes) << left.toStdString();
    const QStringList strays = leftovers(dir.path());
    EXPECT_LE(strays.size(), 1) << strays.join(u' ').toStdString();
    if (!strays.isEmpty()) ++killedWithANewFileLeft;
    // As if the next save came a while later: a fresh new file may be another copy's.
    for (const QString& stray : strays)
      ASSERT_TRUE(test_support::backdate(dir.filePath(stray), 61));
  }
  RecordProperty("kills_that_left_a_new_file", killedWithANewFileLeft);

  saveTo(path, first());
  EXPECT_EQ(contents(path), firstBytes);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{u"PochiponSW.ini"_s});
}

}  // namespace
