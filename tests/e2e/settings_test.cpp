// Settings made through the window come back at the next start; a picture that has
// gone by then is reported; what killed saves left is cleared at start.

#include <gtest/gtest.h>
#include <QFile>
#include <QImage>

#include "tests/e2e/cp932_files.h"
#include "tests/e2e/message_text.h"
#include "tests/e2e/tester_case.h"
#include "tests/support/file_age.h"

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

class Settings : public TesterCase {
 protected:
  std::vector<IniEntry> savedEntries() const {
    const auto text = readCp932File(folder.filePath(u"PochiponSW.ini"_s));
    return text ? iniEntries(*text) : std::vector<IniEntry>{};
  }

  QColor pictureColor(int n) const {
    return screen.pixel(tester->onScreen(places::picture(n).center()));
  }

  // Through the file dialog, as a user who knows where the file is: its name typed in.
  void choosePicture(int n, const QString& path) {
    tester->doubleClick(places::picture(n).center());
    const auto dialog = tester->waitForDialog(10s);
    ASSERT_TRUE(dialog) << "no file dialog";
    EXPECT_EQ(screen.title(*dialog), u"開く"_s) << "Qt's own texts are not in Japanese";
    ASSERT_TRUE(tester->waitForFocus(*dialog, 10s));
    xdotool::type(path);
    // The first Return may only close the name completer's list.
    for (int tries = 0; tries < 3 && !tester->dialogs().empty(); ++tries) {
      if (screen.focusedWindow() == *dialog) xdotool::key(u"Return"_s);
      waitUntil([&] { return tester->dialogs().empty(); }, 1s);
    }
    ASSERT_TRUE(tester->dialogs().empty()) << "the file dialog stays open";
  }

  void quit() {
    tester->click(places::quit.point());
    ASSERT_TRUE(tester->waitForExit(20s)) << "終了 did not end the program";
    EXPECT_EQ(tester->exitCode(), 0);
  }
};

TEST_F(Settings, OptionsAndSwitchCountComeBackAfterQuit) {
  ASSERT_TRUE(tester->clickAndSeeChange(places::hardToReleaseBox));
  ASSERT_NO_FATAL_FAILURE(steps::chooseFourSwitches(*tester));

  ASSERT_NO_FATAL_FAILURE(quit());
  const auto saved = savedEntries();
  EXPECT_EQ(iniValue(saved, u"放す"_s, u"使用する"_s), u"1"_s);
  EXPECT_EQ(iniValue(saved, u"手ぶれ"_s, u"使用する"_s), u"0"_s);
  EXPECT_EQ(iniValue(saved, u"スイッチ"_s, u"数"_s), u"4"_s);

  ASSERT_NO_FATAL_FAILURE(start());
  EXPECT_TRUE(tester->waitForOuterHeight(steps::kFourSwitchesHeight))
      << "outer height " << tester->outerHeight();
  // Hard-to-release mode again: a held switch's panel goes dark while it is held.
  box.press({3});
  const auto lit = tester->whenPanelShows(3, colors::aqua, 3s);
  const auto dark = tester->whenPanelShows(3, colors::white, 3s);
  box.release({3});
  ASSERT_TRUE(lit && dark) << "not in hard-to-release mode";
  EXPECT_LE(*dark - *lit, 1100ms);
}

TEST_F(Settings, ChosenPictureComesBackAndIsReportedOnceItHasBeenDeleted) {
  const QColor red(255, 0, 0);
  const QString path = folder.besidePath(u"button.bmp"_s);
  QImage picture(60, 40, QImage::Format_RGB32);
  picture.fill(red);
  ASSERT_TRUE(picture.save(path, "BMP"));

  ASSERT_NO_FATAL_FAILURE(choosePicture(2, path));
  EXPECT_TRUE(waitUntil([&] { return pictureColor(2) == red; }, 10s)) << "not shown";
  ASSERT_NO_FATAL_FAILURE(quit());
  EXPECT_EQ(iniValue(savedEntries(), u"挿入絵"_s, u"スイッチ２"_s), path);

  ASSERT_NO_FATAL_FAILURE(start());
  EXPECT_TRUE(waitUntil([&] { return pictureColor(2) == red; }, 10s)) << "not restored";
  ASSERT_NO_FATAL_FAILURE(steps::closeAndWait(*tester));

  ASSERT_TRUE(QFile::remove(path));
  // The message comes while the settings load, before the main window is shown.
  tester = std::make_unique<Tester>(folder, box, screen);
  const auto message = tester->waitForDialog(30s);
  ASSERT_TRUE(message) << tester->log();
  EXPECT_LT(waitForMessageText(screen, *message, path + u"存在していません"_s), 0.1)
      << "a different text";
  ASSERT_NO_FATAL_FAILURE(steps::answer(*tester, *message));
  ASSERT_TRUE(tester->waitForMainWindow()) << tester->log();
  EXPECT_NE(pictureColor(2), red);
  ASSERT_NO_FATAL_FAILURE(quit());
  EXPECT_EQ(iniValue(savedEntries(), u"挿入絵"_s, u"スイッチ２"_s), QString());
}

// New files of saves killed over a minute ago go at start; one of a save that may still
// be going on, by another copy sharing the folder, stays, as does the user's own.
class LeftoversAtStart : public Settings {
 protected:
  void SetUp() override {
    for (const auto& [name, age] : kLeftovers) {
      QFile file(folder.filePath(QString::fromUtf16(name)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("stray");
      file.close();
      ASSERT_TRUE(test_support::backdate(file.fileName(), age));
    }
    start();
  }
  static constexpr std::pair<const char16_t*, int> kLeftovers[] = {
      {u"PochiponSW.ini.new-aB3xYz", 120},
      {u"1.txt.new-Old123", 3600},
      {u"2.txt.new-Fresh1", 5},
      {u"my.txt.new-Mine12", 3600},
  };
};

TEST_F(LeftoversAtStart, OnlyThoseOverAMinuteOldOfTheProgramsFilesGo) {
  EXPECT_FALSE(QFile::exists(folder.filePath(u"PochiponSW.ini.new-aB3xYz"_s)));
  EXPECT_FALSE(QFile::exists(folder.filePath(u"1.txt.new-Old123"_s)));
  EXPECT_TRUE(QFile::exists(folder.filePath(u"2.txt.new-Fresh1"_s)));
  EXPECT_TRUE(QFile::exists(folder.filePath(u"my.txt.new-Mine12"_s)));
  EXPECT_TRUE(QFile::exists(folder.filePath(u"1.txt"_s)));
  ASSERT_NO_FATAL_FAILURE(quit());
}

}  // namespace
