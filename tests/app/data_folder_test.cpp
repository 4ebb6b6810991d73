// Where a copy of the program keeps its settings file and notes files, decided by what
// the user may write, on real folders. Runs as a user who is not root.

#include <unistd.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <string>

#include "app/data_folder.h"
#include "platform/data_folder.h"
#include "tests/support/scoped_env.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A file that cannot be opened reads as "<missing>", so an expected empty file never matches an
// absent one.
QByteArray contentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed open is a fatal assertion inside this helper only, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE to stop the test as well.
void write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

// Read and search bits for everyone and no write bit at all, so not even the owner can create or
// remove files in a folder set to this.
constexpr QFile::Permissions kReadOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                         QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// A program folder with the shipped notes, and a home of the user's own.
class DataFolder : public testing::Test {
 protected:
  void SetUp() override {
    // Folder permissions do not stop root, so every read-only case would pass for the wrong
    // reason; the fixture refuses to run as root.
    ASSERT_NE(geteuid(), 0u) << "root may write any folder; run through as-unprivileged.sh";
    ASSERT_TRUE(scratch.isValid());
    ASSERT_TRUE(QDir(scratch.path()).mkpath(u"program"_s));
    ASSERT_TRUE(QDir(scratch.path()).mkpath(u"home"_s));
    // Eight shipped notes, 1.txt to 8.txt, each holding "shipped n" and CRLF, so every copy can be
    // matched to its source.
    for (int n = 1; n <= 8; ++n) ASSERT_NO_FATAL_FAILURE(write(shipped(n), shippedBytes(n)));
  }
  void TearDown() override {
    // The temporary folder must be able to remove what lies in it.
    QFile::setPermissions(programFolder(), kReadOnly | QFile::WriteOwner);
  }

  // programFolder ends with a slash, as a portable copy's data folder is expected to; home does
  // not, so paths below it add their own.
  QString programFolder() const { return scratch.filePath(u"program/"_s); }
  QString home() const { return scratch.filePath(u"home"_s); }
  QString shipped(int n) const { return programFolder() + QString::number(n) + u".txt"_s; }
  static QByteArray shippedBytes(int n) { return "shipped " + QByteArray::number(n) + "\r\n"; }
  void makeProgramFolderReadOnly() {
    ASSERT_TRUE(QFile::setPermissions(programFolder(), kReadOnly));
  }

  QTemporaryDir scratch;
  // HOME points into the scratch folder and XDG_DATA_HOME is unset, so the user's data folder
  // falls at home/.local/share inside scratch.
  ScopedEnv homeVariable{"HOME", scratch.filePath(u"home"_s).toStdString()};
  ScopedEnv dataHome{"XDG_DATA_HOME", std::nullopt};
};

// A writable program folder is kept as the data folder, and the absence of home/.local shows
// nothing was made for the user.
TEST_F(DataFolder, AFolderTheUserMayWriteIsAPortableCopyAndNothingIsMadeElsewhere) {
  EXPECT_EQ(app::dataFolderFor(programFolder()), programFolder());
  EXPECT_FALSE(QFile::exists(home() + u"/.local"_s));
}

// Only the folder is read-only here: the settings file keeps the owner write bit it was written
// with, and that is enough to stay portable.
TEST_F(DataFolder, AReadOnlyFolderWithASettingsFileTheUserMayWriteIsAPortableCopy) {
  ASSERT_NO_FATAL_FAILURE(write(programFolder() + u"PochiponSW.ini"_s, "[x]\r\n"));
  ASSERT_NO_FATAL_FAILURE(makeProgramFolderReadOnly());
  EXPECT_EQ(app::dataFolderFor(programFolder()), programFolder());
  EXPECT_FALSE(QFile::exists(home() + u"/.local"_s));
}

TEST_F(DataFolder, AReadOnlyFolderSendsTheFilesToTheUsersDataFolderSeededWithTheShippedNotes) {
  struct Case {
    const char* name;
    bool settingsFile;  // a read-only one in the program folder
  };
  // Both cases share one fixture, so each pass empties the home and restores owner write on the
  // program folder before removing any earlier settings file.
  for (const Case& c : {Case{"no settings file", false}, Case{"a read-only settings file", true}}) {
    SCOPED_TRACE(c.name);
    QDir(home()).removeRecursively();
    QFile::setPermissions(programFolder(), kReadOnly | QFile::WriteOwner);
    const QString settings = programFolder() + u"PochiponSW.ini"_s;
    QFile::remove(settings);
    if (c.settingsFile) {
      ASSERT_NO_FATAL_FAILURE(write(settings, "[x]\r\n"));
      // Read bits only, so the user may write neither the folder nor the settings file.
      ASSERT_TRUE(QFile::setPermissions(settings, QFile::ReadOwner | QFile::ReadOther));
    }
    ASSERT_NO_FATAL_FAILURE(makeProgramFolderReadOnly());

    const QString expected = home() + u"/.local/share/PochiponSW/"_s;
    ASSERT_EQ(app::dataFolderFor(programFolder()), expected);
    for (int n = 1; n <= 8; ++n) {
      const QString copy = expected + QString::number(n) + u".txt"_s;
      EXPECT_EQ(contentOf(copy), shippedBytes(n)) << n;
      EXPECT_TRUE(platform::userMayWrite(copy)) << n;
    }
    // Only the notes are seeded; the settings file is not copied into the user's data folder.
    EXPECT_FALSE(QFile::exists(expected + u"PochiponSW.ini"_s));
  }
}

// Seeded from the installation's shared files, which an installed copy keeps apart from its
// program folder.
TEST_F(DataFolder, AnInstalledCopyUsesTheUsersDataFolderEvenWhereTheUserMayWriteIt) {
  // As root finds an installed copy: the folder and a settings file in it are writable.
  const QString prefix = scratch.filePath(u"prefix/"_s);
  // The program and shared folders come from the POCHI_INSTALL_* macros, so the test lays them out
  // where the install places them.
  const QString program = prefix + QStringLiteral(POCHI_INSTALL_PROGRAM_DIR "/");
  const QString shared = prefix + QStringLiteral(POCHI_INSTALL_SHIPPED_DIR "/");
  ASSERT_TRUE(QDir().mkpath(program) && QDir().mkpath(shared));
  for (int n = 1; n <= 8; ++n)
    ASSERT_NO_FATAL_FAILURE(write(shared + QString::number(n) + u".txt"_s, shippedBytes(n)));
  ASSERT_NO_FATAL_FAILURE(write(program + u"PochiponSW.ini"_s, "[x]\r\n"));
  // The installed mark is what sets this case apart: the folder and its settings file are
  // writable, yet the user's data folder is expected.
  ASSERT_NO_FATAL_FAILURE(write(program + QStringLiteral(POCHI_INSTALLED_MARK), "installed"));

  const QString expected = home() + u"/.local/share/PochiponSW/"_s;
  // The notes must come from the shared folder, since the program folder here holds none.
  ASSERT_EQ(app::dataFolderFor(program), expected);
  for (int n = 1; n <= 8; ++n)
    EXPECT_EQ(contentOf(expected + QString::number(n) + u".txt"_s), shippedBytes(n)) << n;
}

TEST_F(DataFolder, TheUsersOwnNotesAreNeverOverwrittenAndOnlyMissingOnesAreSeeded) {
  const QString data = home() + u"/.local/share/PochiponSW/"_s;
  ASSERT_TRUE(QDir().mkpath(data));
  // An empty 5.txt still counts as the user's own, so whether a note exists, not what it holds,
  // decides whether it is seeded.
  ASSERT_NO_FATAL_FAILURE(write(data + u"3.txt"_s, "my own notes"));
  ASSERT_NO_FATAL_FAILURE(write(data + u"5.txt"_s, ""));
  ASSERT_NO_FATAL_FAILURE(makeProgramFolderReadOnly());

  ASSERT_EQ(app::dataFolderFor(programFolder()), data);
  EXPECT_EQ(contentOf(data + u"3.txt"_s), "my own notes");
  EXPECT_EQ(contentOf(data + u"5.txt"_s), "");
  // 4.txt was missing, so it gets the shipped bytes.
  EXPECT_EQ(contentOf(data + u"4.txt"_s), shippedBytes(4));
  // The start before did not change the shipped files either.
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(contentOf(shipped(n)), shippedBytes(n)) << n;
}

TEST_F(DataFolder, ShippedNotesThatAreReadOnlyGiveTheUserCopiesTheUserMayEdit) {
  // The shipped note has no write bits, yet the user's copy of it must be writable.
  ASSERT_TRUE(QFile::setPermissions(shipped(1), QFile::ReadOwner | QFile::ReadOther));
  ASSERT_NO_FATAL_FAILURE(makeProgramFolderReadOnly());
  const QString data = app::dataFolderFor(programFolder());
  EXPECT_TRUE(platform::userMayWrite(data + u"1.txt"_s));
}

TEST(UserDataFolder, FollowsXdgDataHomeWhenItIsAnAbsolutePathAndTheHomeDefaultOtherwise) {
  struct Case {
    const char* name;
    std::optional<std::string> dataHome;
    const char* expected;
  };
  // Empty and relative values fall back to the home default, and a trailing slash does not double
  // the separator.
  const Case cases[] = {
      {"set", "/srv/data", "/srv/data/PochiponSW/"},
      {"set with a trailing slash", "/srv/data/", "/srv/data/PochiponSW/"},
      {"unset", std::nullopt, "/home/someone/.local/share/PochiponSW/"},
      {"empty", "", "/home/someone/.local/share/PochiponSW/"},
      {"relative, which the standard says to ignore", "data",
       "/home/someone/.local/share/PochiponSW/"},
  };
  // HOME is fixed for every case, while each pass of the loop sets its own XDG_DATA_HOME through a
  // ScopedEnv local to that pass.
  ScopedEnv homeVariable("HOME", "/home/someone");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
    EXPECT_EQ(platform::userDataFolder().toStdString(), c.expected);
  }
}

// The dialogs that save a CSV or a report start in the user's documents, not in the
// hidden folder the program keeps its own files in.
TEST_F(DataFolder, SaveDialogsStartInTheDesktopsDocumentsFolderOrTheHome) {
  struct Case {
    const char* name;
    std::optional<QByteArray> userDirs;  // the line of user-dirs.dirs, if any
    QStringList made;                    // folders below the home that exist
    QString expected;                    // below the home
  };
  // An empty expected folder means the home itself, since the comparison is against the home path
  // plus a slash.
  const Case cases[] = {
      {"the desktop's documents folder",
       "XDG_DOCUMENTS_DIR=\"$HOME/書類\"\n",
       {u"書類"_s, u"Documents"_s},
       u"書類/"_s},
      {"~/Documents without user-dirs.dirs", std::nullopt, {u"Documents"_s}, u"Documents/"_s},
      {"a documents folder that is not there", "XDG_DOCUMENTS_DIR=\"$HOME/書類\"\n", {}, QString()},
      {"no documents folder at all", std::nullopt, {}, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir caseHome;
    ASSERT_TRUE(caseHome.isValid());
    // Each case gets a fresh home with XDG_CONFIG_HOME inside it, so one case's user-dirs.dirs
    // cannot reach the next.
    ScopedEnv homeHere("HOME", caseHome.path().toStdString());
    ScopedEnv config("XDG_CONFIG_HOME", (caseHome.path() + u"/.config"_s).toStdString());
    if (c.userDirs) {
      ASSERT_TRUE(QDir(caseHome.path()).mkpath(u".config"_s));
      ASSERT_NO_FATAL_FAILURE(write(caseHome.filePath(u".config/user-dirs.dirs"_s), *c.userDirs));
    }
    for (const QString& folder : c.made) ASSERT_TRUE(QDir(caseHome.path()).mkpath(folder));
    EXPECT_EQ(platform::userDocumentsFolder().toStdString(),
              (caseHome.path() + u'/' + c.expected).toStdString());
  }
}

}  // namespace
