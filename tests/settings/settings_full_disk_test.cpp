// Closing on a full disk: the save finds out that its bytes did not reach the disk,
// says so once, and leaves the old file (or none) as it was.

#include <sys/stat.h>
#include <QDir>
#include <QFile>

#include "tests/settings/settings_window_fixture.h"
#include "tests/support/file_permissions.h"
#include "tests/support/full_tmpfs.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class SettingsFullDisk : public SettingsWindowTest {
 protected:
  QStringList entries() const {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  }
};

TEST_F(SettingsFullDisk, TheOldFileOrNoneIsKeptAndTheErrorShownOnce) {
  FullTmpfs disk;
  if (!disk.ok())
    GTEST_SKIP() << "a full disk needs a tmpfs of our own: " << disk.reason().toStdString();
  folder = disk.folder();

  // A file of the user's own, longer than a page, with lines the program never writes.
  QString own = u"; 自分のメモ\r\n[反応]\r\n押して=1\r\n放して=0\r\n[メモ]\r\n"_s;
  for (int line = 0; own.size() < 6000; ++line) own += u"行%1=ずっと残しておく文\r\n"_s.arg(line);
  for (const bool withFile : {true, false}) {
    SCOPED_TRACE(withFile ? "a file of the user's own" : "no file yet");
    QFile::remove(settingsPath());
    if (withFile) putSettingsText(own);
    const QByteArray before = settingsBytes();
    messages.shown.clear();
    TKoroSwitch& w = start();
    ASSERT_TRUE(disk.fill());
    w.HanasiteHannouRadioButton.setChecked(true);
    closeWindow();
    EXPECT_EQ(messages.texts(), std::vector<QString>{settingsPath() + u" に書き込めません"_s});
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_EQ(entries(), withFile ? (QStringList{u"PochiponSW.ini"_s, u"filler"_s})
                                  : QStringList{u"filler"_s});

    // With room again, the next close saves.
    disk.empty();
    restart().HanasiteHannouRadioButton.setChecked(true);
    closeWindow();
    EXPECT_TRUE(settingsBytes().contains("\x95\xfa\x82\xb5\x82\xc4=1\r\n"));  // 放して=1
    if (withFile) {
      const QByteArray memo = before.sliced(before.indexOf("[\x83\x81\x83\x82]"));  // "[メモ]" on
      EXPECT_TRUE(settingsBytes().contains(memo));
    }
    EXPECT_EQ(entries(), QStringList{u"PochiponSW.ini"_s});
    window.reset();
  }
}

// A portable copy in a read-only folder writes its settings file in place. On a full disk
// a save that needs more room than the file has fails before it changes a byte; one that
// needs no more (every key there already, a value of the same length) is written.
TEST_F(SettingsFullDisk, InAReadOnlyFolderTheFileIsKeptWholeOrWrittenWhole) {
  FullTmpfs disk;
  if (!disk.ok())
    GTEST_SKIP() << "a full disk needs a tmpfs of our own: " << disk.reason().toStdString();
  folder = disk.folder() + u"portable/"_s;
  ASSERT_TRUE(QDir().mkpath(folder));
  // The user's own file, with only two of the keys a save writes, filling two pages of
  // the tmpfs to the last byte.
  putSettingsText(u"; 自分のメモ\r\n[反応]\r\n押して=1\r\n放して=0\r\n"_s);
  QByteArray own = settingsBytes();
  own += ';' + QByteArray(2 * 4096 - own.size() - 3, 'x') + "\r\n";
  putSettings(own);
  const QByteArray before = settingsBytes();
  ASSERT_EQ(before.size(), 2 * 4096);
  const auto setFolderMode = [this](mode_t mode) {
    return chmod(QFile::encodeName(folder).constData(), mode) == 0;
  };
  ASSERT_TRUE(setFolderMode(0555));
  HeldToFilePermissions held;
  ASSERT_TRUE(held.ok());

  TKoroSwitch& w = start();
  ASSERT_TRUE(disk.fill());
  w.HanasiteHannouRadioButton.setChecked(true);
  closeWindow();
  EXPECT_EQ(messages.texts(), std::vector<QString>{settingsPath() + u" に書き込めません"_s});
  EXPECT_EQ(settingsBytes(), before);

  // With room, the save writes every key; then, on a full disk again, a change of one
  // digit needs no more room.
  disk.empty();
  messages.shown.clear();
  restart().HanasiteHannouRadioButton.setChecked(true);
  closeWindow();
  ASSERT_TRUE(messages.shown.empty());
  const QByteArray complete = settingsBytes();
  ASSERT_TRUE(complete.contains("\x95\xfa\x82\xb5\x82\xc4=1\r\n"));  // 放して=1
  ASSERT_TRUE(disk.fill());
  restart().OshiteHannouRadioButton.setChecked(true);
  closeWindow();
  EXPECT_TRUE(messages.shown.empty());
  QByteArray expected = complete;
  const QByteArray press = "\x89\x9f\x82\xb5\x82\xc4=";    // 押して=
  const QByteArray release = "\x95\xfa\x82\xb5\x82\xc4=";  // 放して=
  expected.replace(release + "1\r\n", release + "0\r\n");
  expected.replace(press + "0\r\n", press + "1\r\n");
  EXPECT_EQ(settingsBytes(), expected);
  EXPECT_EQ(entries(), QStringList{u"PochiponSW.ini"_s});
  window.reset();
  disk.empty();
  setFolderMode(0755);
}

}  // namespace
