// Copies the user may not write, started by a user who is not root: an installed copy,
// whose settings and notes go to the user's data folder, and a portable copy in a
// read-only folder whose settings file the user may write. And an installed copy started
// by root, who may write anything: it writes nothing below its prefix either.

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <map>

#include "tests/e2e/cp932_files.h"
#include "tests/e2e/tester.h"
#include "tests/e2e/user_steps.h"
#include "tests/e2e/window_places.h"
#include "tests/e2e/x_screen.h"
#include "tests/e2e/xdotool.h"

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int kSecondRowTop = 304;
// Places on the notes dialog, in its client coordinates.
constexpr QPoint kNotesText{270, 190};
constexpr QPoint kEditButton{461, 32};
constexpr QPoint kCloseButton{525, 32};

const char* const kUser = "nobody";

// Whether the user id has a name in this user namespace: `unshare -r` maps root alone.
bool mappedHere(uid_t uid) {
  QFile map(u"/proc/self/uid_map"_s);
  if (!map.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : map.readAll().split('\n')) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() == 3 && uid >= fields[0].toULongLong() &&
        uid - fields[0].toULongLong() < fields[2].toULongLong())
      return true;
  }
  return false;
}

std::map<QString, QByteArray> filesUnder(const QString& folder) {
  std::map<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    files[QDir(folder).relativeFilePath(file.fileName())] =
        file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
  }
  return files;
}

QByteArray contentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A scratch folder everyone may enter, with a home owned by the user who starts the
// program: one who is not root, unless a case says otherwise.
class UnprivilegedCase : public testing::Test {
 protected:
  virtual const char* user() const { return kUser; }

  void SetUp() override {
    if (geteuid() != 0)
      GTEST_SKIP() << "needs root, to install as root and start the program as " << user();
    const passwd* user = getpwnam(this->user());
    ASSERT_NE(user, nullptr) << "no user " << this->user();
    if (!mappedHere(user->pw_uid))
      GTEST_SKIP() << "user " << this->user() << " has no id in this user namespace "
                   << "(unshare -r maps root alone): run as real root";
    uid_ = user->pw_uid;
    gid_ = user->pw_gid;
    ASSERT_TRUE(scratch_.isValid());
    ASSERT_TRUE(QFile::setPermissions(scratch_.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                           QFile::ExeOwner | QFile::ReadOther |
                                                           QFile::ExeOther));
    ASSERT_TRUE(QDir(scratch_.path()).mkpath(u"home"_s));
    giveToUser(home());
  }

  QString path(const QString& name) const { return scratch_.filePath(name); }
  QString home() const { return path(u"home"_s); }
  void giveToUser(const QString& file) const {
    ASSERT_EQ(chown(QFile::encodeName(file).constData(), uid_, gid_), 0) << file.toStdString();
  }

  // Starts the program as the user, with a clean environment of the user's own, and
  // waits for its main window.
  void start(const QString& program) {
    ASSERT_NO_FATAL_FAILURE(startOnly(program));
    ASSERT_NO_FATAL_FAILURE(steps::waitForMainWindow(*tester, screen));
  }

  void startOnly(const QString& program) {
    static int runs = 0;
    // Root's start goes through timeout, which stays the program's parent as runuser does
    // and, unlike runuser, also works inside a user namespace.
    QStringList command;
    if (geteuid() == uid_)
      command << u"timeout"_s << u"600"_s;
    else
      command << u"runuser"_s << u"-u"_s << QString::fromLatin1(user()) << u"--"_s;
    command << u"env"_s << u"-i"_s << u"HOME="_s + home() << u"PATH=/usr/bin:/bin"_s
            << u"LANG=C.UTF-8"_s << u"DISPLAY="_s + qEnvironmentVariable("DISPLAY")
            << u"QT_QPA_PLATFORM=xcb"_s << u"SDL_AUDIODRIVER=dummy"_s;
    // A sanitizer build's program gets the options, suppressions included, of the test's.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
      if (qEnvironmentVariableIsSet(name))
        command << QString::fromLatin1(name) + u'=' + qEnvironmentVariable(name);
    command << program;
    tester = std::make_unique<Tester>(screen, command, path(u"program-%1.log"_s.arg(++runs)));
  }

  std::optional<QString> savedValue(const QString& settingsFile, const QString& section,
                                    const QString& key) const {
    const auto text = readCp932File(settingsFile);
    return text ? iniValue(iniEntries(*text), section, key) : std::nullopt;
  }

 private:
  // Made before the programs start and removed after they have ended.
  QTemporaryDir scratch_;
  uid_t uid_ = 0;
  gid_t gid_ = 0;

 protected:
  XScreen screen;
  std::unique_ptr<Tester> tester;
};

class InstalledCopy : public UnprivilegedCase {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(UnprivilegedCase::SetUp());
    if (IsSkipped()) return;
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QString::fromUtf8(POCHI_CMAKE),
                  {u"--install"_s, QString::fromUtf8(POCHI_BUILD_DIR), u"--prefix"_s, prefix()});
    ASSERT_TRUE(install.waitForFinished(120000) && install.exitCode() == 0)
        << install.readAll().toStdString();
    shipped = filesUnder(shippedFolder());
    ASSERT_TRUE(shipped.contains(u"2.txt"_s));
  }

  QString prefix() const { return path(u"usr"_s); }
  QString programFolder() const { return prefix() + u"/lib/pochiponsw/"_s; }
  QString shippedFolder() const { return prefix() + u"/share/pochiponsw/"_s; }
  QString dataFolder() const { return home() + u"/.local/share/PochiponSW/"_s; }

  std::map<QString, QByteArray> shipped;
};

TEST_F(InstalledCopy, KeepsSettingsAndNotesInTheUsersDataFolderAndLeavesTheShippedFilesAlone) {
  ASSERT_NO_FATAL_FAILURE(start(prefix() + u"/bin/pochiponsw"_s));
  for (int n = 1; n <= 8; ++n) {
    const QString name = QString::number(n) + u".txt"_s;
    EXPECT_EQ(contentOf(dataFolder() + name), shipped[name]) << name.toStdString() << " not seeded";
  }

  ASSERT_NO_FATAL_FAILURE(steps::chooseFourSwitches(*tester));
  ASSERT_NO_FATAL_FAILURE(steps::closeAndWait(*tester));
  const QString settingsFile = dataFolder() + u"PochiponSW.ini"_s;
  EXPECT_EQ(savedValue(settingsFile, u"スイッチ"_s, u"数"_s), u"4"_s) << tester->log();

  // Four switches again: the window ends above the second row of panels. (Its outer
  // height at start depends on when the window manager's frame is known.)
  ASSERT_NO_FATAL_FAILURE(start(prefix() + u"/bin/pochiponsw"_s));
  EXPECT_TRUE(waitUntil([&] { return tester->clientArea().height() <= kSecondRowTop; }, 10s))
      << "not restored: client height " << tester->clientArea().height();

  tester->click(places::picture(2).center(), xdotool::Right);
  const auto dialog = tester->waitForDialog(10s);
  ASSERT_TRUE(dialog) << "no notes dialog: " << tester->log();
  ASSERT_TRUE(tester->waitForFocus(*dialog, 10s));
  const QPoint origin = screen.clientArea(*dialog).topLeft();
  xdotool::click(origin + kEditButton);
  xdotool::click(origin + kNotesText);
  xdotool::key(u"ctrl+a"_s);
  xdotool::type(u"my switch"_s);
  xdotool::click(origin + kCloseButton);
  ASSERT_TRUE(waitUntil([&] { return tester->dialogs().empty(); }, 10s)) << "the dialog stays open";
  const QByteArray notes = contentOf(dataFolder() + u"2.txt"_s);
  EXPECT_TRUE(notes == "my switch" || notes == "my switch\r\n") << notes.toStdString();

  ASSERT_NO_FATAL_FAILURE(steps::closeAndWait(*tester));
  EXPECT_EQ(savedValue(settingsFile, u"スイッチ"_s, u"数"_s), u"4"_s);
  EXPECT_EQ(filesUnder(shippedFolder()), shipped) << "the installed files changed";
}

// The launcher in bin/ and the program file it leads to are one program: the name held
// against a second start is the program file's, for this user.
TEST_F(InstalledCopy, ASecondStartByTheProgramFileWhileTheLauncherRunsIsRefused) {
  ASSERT_NO_FATAL_FAILURE(start(prefix() + u"/bin/pochiponsw"_s));
  const XWindow firstWindow = tester->window();
  std::unique_ptr<Tester> first = std::move(tester);

  ASSERT_NO_FATAL_FAILURE(startOnly(programFolder() + u"PochiponSW"_s));
  const auto refusal = tester->waitForDialog(20s);
  ASSERT_TRUE(refusal) << "no refusal: " << tester->log();
  EXPECT_EQ(screen.title(*refusal), u"Pochiponsw"_s);
  ASSERT_NO_FATAL_FAILURE(steps::answer(*tester, *refusal));
  ASSERT_TRUE(tester->waitForExit(20s)) << tester->log();
  EXPECT_EQ(tester->exitCode(), 0);

  EXPECT_TRUE(first->running());
  EXPECT_EQ(screen.title(firstWindow), Tester::title());
}

class InstalledCopyRunByRoot : public InstalledCopy {
 protected:
  const char* user() const override { return "root"; }
};

TEST_F(InstalledCopyRunByRoot, KeepsItsFilesInRootsDataFolderAndWritesNothingBelowThePrefix) {
  const std::map<QString, QByteArray> installed = filesUnder(prefix());
  ASSERT_NO_FATAL_FAILURE(start(prefix() + u"/bin/pochiponsw"_s));
  ASSERT_NO_FATAL_FAILURE(steps::chooseFourSwitches(*tester));
  ASSERT_NO_FATAL_FAILURE(steps::closeAndWait(*tester));

  EXPECT_EQ(savedValue(dataFolder() + u"PochiponSW.ini"_s, u"スイッチ"_s, u"数"_s), u"4"_s)
      << tester->log();
  EXPECT_EQ(contentOf(dataFolder() + u"8.txt"_s), shipped[u"8.txt"_s]) << "notes not seeded";
  EXPECT_EQ(filesUnder(prefix()), installed) << "files below the prefix changed";
}

class PortableCopy : public UnprivilegedCase {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(UnprivilegedCase::SetUp());
    if (IsSkipped()) return;
    namespace fs = std::filesystem;
    fs::copy(POCHI_PROGRAM_DIR, folder().toStdString(), fs::copy_options::recursive);
    fs::remove(fs::path(folder().toStdString()) / "PochiponSW.ini");
    QFile settings(settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.close();
    ASSERT_NO_FATAL_FAILURE(giveToUser(settingsFile()));
  }

  QString folder() const { return path(u"portable"_s); }
  QString settingsFile() const { return folder() + u"/PochiponSW.ini"_s; }
};

TEST_F(PortableCopy, InAReadOnlyFolderSavesIntoTheSettingsFileTheUserMayWrite) {
  ASSERT_NO_FATAL_FAILURE(start(folder() + u"/PochiponSW"_s));
  ASSERT_NO_FATAL_FAILURE(steps::chooseFourSwitches(*tester));
  ASSERT_NO_FATAL_FAILURE(steps::closeAndWait(*tester));

  EXPECT_EQ(savedValue(settingsFile(), u"スイッチ"_s, u"数"_s), u"4"_s) << tester->log();
  EXPECT_FALSE(QFile::exists(home() + u"/.local"_s)) << "a data folder was made";
  const QStringList left = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
  for (const QString& name : left)
    EXPECT_FALSE(name.startsWith(u"PochiponSW.ini"_s) && name != u"PochiponSW.ini"_s)
        << "left behind: " << name.toStdString();
}

}  // namespace
