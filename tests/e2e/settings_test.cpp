// Settings made through the window come back at the next start.

#include <gtest/gtest.h>

#include "tests/e2e/cp932_files.h"
#include "tests/e2e/tester_case.h"

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int kFourSwitchesHeight = 324;

class Settings : public TesterCase {
 protected:
  std::vector<IniEntry> savedEntries() const {
    const auto text = readCp932File(folder.filePath(u"PochiponSW.ini"_s));
    return text ? iniEntries(*text) : std::vector<IniEntry>{};
  }

  // Typed into the count box, as a user may do as well as choosing from its list.
  void chooseFourSwitches() {
    tester->click(places::switchCount.point());
    xdotool::key(u"ctrl+a"_s);
    xdotool::type(u" 4"_s);
    ASSERT_TRUE(waitUntil([&] { return tester->outerHeight() == kFourSwitchesHeight; }, 10s))
        << "height " << tester->outerHeight();
  }

  void quit() {
    tester->click(places::quit.point());
    ASSERT_TRUE(tester->waitForExit(20s)) << "終了 did not end the program";
    EXPECT_EQ(tester->exitCode(), 0);
  }
};

TEST_F(Settings, OptionsAndSwitchCountComeBackAfterQuit) {
  ASSERT_TRUE(tester->clickAndSeeChange(places::hardToReleaseBox));
  ASSERT_NO_FATAL_FAILURE(chooseFourSwitches());

  ASSERT_NO_FATAL_FAILURE(quit());
  const auto saved = savedEntries();
  EXPECT_EQ(iniValue(saved, u"放す"_s, u"使用する"_s), u"1"_s);
  EXPECT_EQ(iniValue(saved, u"手ぶれ"_s, u"使用する"_s), u"0"_s);
  EXPECT_EQ(iniValue(saved, u"スイッチ"_s, u"数"_s), u"4"_s);

  ASSERT_NO_FATAL_FAILURE(start());
  EXPECT_TRUE(waitUntil([&] { return tester->outerHeight() == kFourSwitchesHeight; }, 10s))
      << "height " << tester->outerHeight();
  // Hard-to-release mode again: a held switch's panel goes dark while it is held.
  box.press({3});
  const auto lit = tester->whenPanelShows(3, colors::aqua, 3s);
  const auto dark = tester->whenPanelShows(3, colors::white, 3s);
  box.release({3});
  ASSERT_TRUE(lit && dark) << "not in hard-to-release mode";
  EXPECT_LE(*dark - *lit, 1100ms);
}

}  // namespace
