/*
 * Checks that programFolder and programFileName give the real file of the running program,
 * whatever path started it: askProbe runs a copy of the probe with "where" and reads the two lines
 * it prints, and one test asks about this process itself. shippedFilesFolder is checked on one
 * folder before and after the installed mark is put in it.
 */
#include "platform/program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "child_process.h"

namespace {

struct Where {
  std::string folder;
  std::string fileName;
};

Where askProbe(const QString& program) {
  ChildProcess probe({program.toStdString(), "where"});
  // The braces read the two lines in order, folder first; a line the probe never prints reads as
  // an empty string.
  Where where{probe.readLine().value_or(""), probe.readLine().value_or("")};
  // Waiting reaps the probe before the answer is returned.
  probe.wait();
  return where;
}

}  // namespace

TEST(ProgramFolder, IsTheFolderOfTheRunningProgramWithATrailingSlash) {
  const Where where = askProbe(PROBE);
  EXPECT_EQ(where.folder, PROBE_FOLDER "/");
  EXPECT_EQ(where.fileName, "platform_probe");
}

TEST(ProgramFolder, FollowsTheProgramFileWhereverItIsAndKeepsEveryDotOfItsName) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const QString folder = scratch.path() + "/folder with space";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString copy = folder + "/Pochi.Probe.bin";
  ASSERT_TRUE(QFile::copy(PROBE, copy));
  // Read and execute for the owner are enough to run the copy; the space in the folder and the
  // dots in the file name check that neither is cut from the answer.
  ASSERT_TRUE(QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner));

  const Where where = askProbe(copy);
  // The expected folder is the canonical one, since the reported folder is the resolved location
  // of the file.
  EXPECT_EQ(where.folder, (QDir(folder).canonicalPath() + "/").toStdString());
  EXPECT_EQ(where.fileName, "Pochi.Probe.bin");
}

TEST(ProgramFolder, StartedThroughASymlinkIsTheFolderOfTheRealFile) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const QString link = scratch.path() + "/link-to-probe";
  ASSERT_TRUE(QFile::link(PROBE, link));

  const Where where = askProbe(link);
  EXPECT_EQ(where.folder, PROBE_FOLDER "/");
  EXPECT_EQ(where.fileName, "platform_probe");
}

TEST(ProgramFolder, InThisProcess) {
  EXPECT_EQ(platform::programFolder().toStdString(), TEST_FOLDER "/");
  EXPECT_EQ(platform::programFileName().toStdString(), TEST_FILE_NAME);
}

// The shipped files lie beside a portable program, and in the installation's data folder,
// found from the program folder, for an installed one (a prefix of cmake --install too).
TEST(ShippedFilesFolder, IsTheProgramFolderOfAPortableCopyAndShareOfAnInstalledOne) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const QString program = scratch.path() + "/prefix/" POCHI_INSTALL_PROGRAM_DIR "/";
  ASSERT_TRUE(QDir().mkpath(program));
  EXPECT_EQ(platform::shippedFilesFolder(program), program);

  // An empty file with the mark's name is all it takes for the same folder to count as an
  // installation.
  QFile mark(program + POCHI_INSTALLED_MARK);
  ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
  mark.close();
  EXPECT_EQ(platform::shippedFilesFolder(program),
            scratch.path() + "/prefix/" POCHI_INSTALL_SHIPPED_DIR "/");
}
