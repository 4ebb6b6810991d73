// Settings that cannot be written: the error once, the window closes all the same, and
// nothing in the folder changes.

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QWidget>

#include "tests/settings/settings_window_fixture.h"
#include "tests/support/file_permissions.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class SettingsUnwritable : public SettingsWindowTest {
 protected:
  // Starts and shows the window, changes an option so that there is something to save,
  // and closes it with its close box.
  void runAndClose() {
    TKoroSwitch& w = start();
    w.show();
    w.HanasiteHannouRadioButton.setChecked(true);
    closeWindow();
    EXPECT_EQ(messages.texts(), std::vector<QString>{settingsPath() + u" に書き込めません"_s});
    EXPECT_FALSE(w.widget()->isVisible()) << "the window did not close";
  }

  static QStringList entries(const QString& path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                QDir::NoDotAndDotDot);
  }
  static QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
  }
  static bool setMode(const QString& path, mode_t mode) {
    return chmod(QFile::encodeName(path).constData(), mode) == 0;
  }
};

// A settings file the user may write would be written in place: here neither may be.
TEST_F(SettingsUnwritable, ReadOnlyFolderAndSettingsFileKeepTheirFilesAndTheWindowCloses) {
  putSettingsText(u"; 自分のメモ\r\n[反応]\r\n押して=1\r\n放して=0\r\n"_s);
  const QByteArray before = settingsBytes();
  {
    QFile notes(folder + u"1.txt"_s);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("notes");
  }
  ASSERT_TRUE(setMode(settingsPath(), 0444));
  ASSERT_TRUE(setMode(folder, 0555));
  {
    HeldToFilePermissions held;
    ASSERT_TRUE(held.ok());
    runAndClose();
  }
  ASSERT_TRUE(setMode(folder, 0755));
  EXPECT_EQ(settingsBytes(), before);
  EXPECT_EQ(entries(folder), (QStringList{u"1.txt"_s, u"PochiponSW.ini"_s}));
  EXPECT_EQ(contents(folder + u"1.txt"_s), "notes");
}

TEST_F(SettingsUnwritable, FolderThatCannotBeMadeLeavesEverythingAsItWas) {
  const QString plainFile = dir.path() + u"/plain"_s;
  {
    QFile file(plainFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a file, not a folder");
  }
  folder = plainFile + u'/';
  runAndClose();
  EXPECT_EQ(entries(dir.path()), QStringList{u"plain"_s});
  EXPECT_EQ(contents(plainFile), "a file, not a folder");
}

// Quit saves, then closes, and the close saves again: the user hears of it once.
TEST_F(SettingsUnwritable, QuitShowsTheErrorOnceAndCloses) {
  const QString plainFile = dir.path() + u"/plain"_s;
  {
    QFile file(plainFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  folder = plainFile + u'/';
  TKoroSwitch& w = start();
  w.show();
  w.Button4.click();
  EXPECT_EQ(messages.texts(), std::vector<QString>{settingsPath() + u" に書き込めません"_s});
  EXPECT_FALSE(w.widget()->isVisible()) << "the window did not close";
}

}  // namespace
