// A first start in a fresh folder, as a new user meets the tester.

#include <QFile>

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/cp932_files.h"
#include "tests/e2e/message_text.h"
#include "tests/e2e/tester_case.h"
#include "tests/e2e/text_ink.h"

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using FirstStart = TesterCase;

TEST_F(FirstStart, ShowsTheWindowAtItsSizeWithEightWhitePanelsAndNoSettingsFile) {
  EXPECT_EQ(tester->clientArea().width(), 846);
  // The program fits its client area to the frame once the window manager has framed it.
  EXPECT_TRUE(waitUntil([&] { return tester->outerHeight() == 476; }, 10s))
      << "outer height " << tester->outerHeight() << ", not that of both rows of panels";
  std::vector<QColor> panels;
  const bool white = waitUntil(
      [&] {
        panels = tester->panelColors();
        return std::all_of(panels.begin(), panels.end(),
                           [](const QColor& color) { return color == colors::white; });
      },
      10s);
  EXPECT_TRUE(white) << "panel colours: " << testing::PrintToString(panels);
  EXPECT_FALSE(QFile::exists(folder.filePath(u"PochiponSW.ini"_s)));
}

struct LabelText {
  QString text;
  QRect place;  // in the window's client area
  int pixelSize;
  bool bold;
};

// Labels on the window's own surface, one of them Latin: a missing font substitute shows
// there as a different Latin font, and in the Japanese ones as a fallback font.
const LabelText kLabels[] = {
    {u"無視する時間を調整して下さい"_s, {208, 40, 208, 16}, 16, false},
    {u"スイッチ数"_s, {704, 120, 76, 16}, 16, true},
    {u"Ver 1.0"_s, {760, 0, 54, 15}, 15, true},
    // A panel's caption, inside its border, behind its empty picture box.
    {u"スイッチ１"_s, {12, 156, 192, 132}, 16, true},
};

TEST_F(FirstStart, DrawsItsTextsInIpaPGothic) {
  const QRect client = tester->clientArea();
  bool fallbackTellsApart = false;
  for (const LabelText& label : kLabels) {
    SCOPED_TRACE(label.text.toStdString());
    // A margin around the label, within the client area: its text may overhang.
    const QRect area = label.place.adjusted(-2, -2, 2, 2) & QRect(QPoint(0, 0), client.size());
    const QImage shown = screen.grab(area.translated(client.topLeft()));
    const QColor background = shown.pixelColor(shown.width() / 2, shown.height() - 1);
    const QRect ink = inkBox(shown);
    const QRect expected = inkBox(drawnText(
        label.text, fontOf(u"IPAPGothic"_s, label.pixelSize, label.bold), background));
    const QRect fallback = inkBox(drawnText(
        label.text, fontOf(u"ＭＳ Ｐゴシック"_s, label.pixelSize, label.bold), background));
    ASSERT_FALSE(ink.isEmpty()) << "no text drawn";
    EXPECT_NEAR(ink.width(), expected.width(), 1);
    EXPECT_NEAR(ink.height(), expected.height(), 1);
    if (std::abs(fallback.width() - expected.width()) > 2) fallbackTellsApart = true;
  }
  EXPECT_TRUE(fallbackTellsApart) << "without its substitute the window font would look the same";
}

TEST_F(FirstStart, ClosingWritesTheSettingsFileInCp932WithTheDefaults) {
  ASSERT_NO_FATAL_FAILURE(steps::closeAndWait(*tester));
  const QString file = folder.filePath(u"PochiponSW.ini"_s);
  QFile raw(file);
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly)) << "no settings file after closing";
  EXPECT_TRUE(raw.readAll().contains(toCp932(u"[手ぶれ]"_s))) << "not written in CP932";
  const auto text = readCp932File(file);
  ASSERT_TRUE(text) << "not valid CP932";

  std::vector<IniEntry> expected = {
      {u"バージョン"_s, u"「ぽちぽちテスター。」"_s, u"Ver 1.0"_s},
      {u"反応"_s, u"押して"_s, u"1"_s},
      {u"反応"_s, u"放して"_s, u"0"_s},
      {u"手ぶれ"_s, u"使用する"_s, u"1"_s},
      {u"手ぶれ"_s, u"無視する時間"_s, u"1"_s},
      {u"放す"_s, u"使用する"_s, u"0"_s},
      {u"放す"_s, u"放すまでの時間"_s, u"1"_s},
      {u"イベント"_s, u"使用する"_s, u"0"_s},
      {u"イベント"_s, u"VK_TAB"_s, u"0"_s},
      {u"イベント"_s, u"VK_ENTER"_s, u"0"_s},
      {u"イベント"_s, u"VK_SPACE"_s, u"0"_s},
      {u"イベント"_s, u"VK_LClick"_s, u"0"_s},
      {u"サウンド"_s, u"使用する"_s, u"0"_s},
      // The count box shows what loading gave it, the default "8", not its item " 8".
      {u"スイッチ"_s, u"数"_s, u"8"_s},
  };
  for (const QString& digit : {u"１"_s, u"２"_s, u"３"_s, u"４"_s, u"５"_s, u"６"_s, u"７"_s, u"８"_s})
    expected.push_back({u"挿入絵"_s, u"スイッチ"_s + digit, QString()});
  EXPECT_THAT(iniEntries(*text), testing::ElementsAreArray(expected));
}

using SecondStart = TesterCase;

TEST_F(SecondStart, IsRefusedWithTheMessageAndTheFirstKeepsWorking) {
  // The tremor filter's hold test is far too slow under umockdev (see the reactions).
  ASSERT_TRUE(tester->clickAndSeeChange(places::tremorBox));

  Tester second(folder, box, screen);
  const auto message = second.waitForDialog(30s);
  ASSERT_TRUE(message) << second.log();
  EXPECT_EQ(second.dialogs().size(), 1u) << "the second start made a window";
  // Shown before the program has its title: the caption comes from its file name.
  EXPECT_EQ(screen.title(*message), u"Pochiponsw"_s);
  const double difference = waitForMessageText(
      screen, *message, u"二重起動は出来ません。「ぽちぽちテスター。」 はすでに実行されています！"_s);
  EXPECT_LT(difference, 0.1) << "a different text";
  xdotool::activate(*message);
  ASSERT_TRUE(second.waitForFocus(*message, 10s));
  xdotool::key(u"Return"_s);
  ASSERT_TRUE(second.waitForExit(10s)) << "the second start goes on after its message";
  EXPECT_EQ(second.exitCode(), 0);

  EXPECT_TRUE(screen.answersPing(tester->window(), 5s));
  box.press({3});
  EXPECT_TRUE(tester->whenPanelShows(3, colors::aqua, 5s)) << "the first start stopped working";
  box.release({3});
}

}  // namespace
