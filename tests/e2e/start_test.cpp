// A first start in a fresh folder, as a new user meets the tester.

#include <QFile>
#include <QProcess>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cstdlib>

#include "tests/e2e/cp932_files.h"
#include "tests/e2e/tester_case.h"
#include "tests/e2e/text_ink.h"

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using FirstStart = TesterCase;

// Points of a panel's face beside its picture box, above and below it, clear of the
// caption; and a point of the window's own background between the rows of panels.
constexpr QPoint kPanelFacePoints[] = {{4, 70}, {196, 70}, {100, 4}, {100, 136}};
constexpr QPoint kBetweenTheRows{100, 298};

TEST_F(FirstStart, ShowsItsTitledWindowAtItsSizeWithEightWhitePanelsAndNoSettingsFile) {
  // The name the window manager shows, in UTF-8, not only the old-style name.
  EXPECT_EQ(screen.netWmName(tester->window()), Tester::title());
  EXPECT_EQ(tester->clientArea().width(), 846);
  // The program fits its client area to the frame once the window manager has framed it.
  EXPECT_TRUE(tester->waitForOuterHeight(476))
      << "outer height " << tester->outerHeight() << ", not that of both rows of panels";
  std::vector<std::string> notWhite;
  const bool white = waitUntil(
      [&] {
        notWhite.clear();
        for (int n = 1; n <= 8; ++n) {
          for (const QPoint inside : kPanelFacePoints) {
            const QColor color =
                screen.pixel(tester->onScreen(places::panel(n).topLeft() + inside));
            if (color != colors::white)
              notWhite.push_back(QStringLiteral("panel %1 at %2,%3: %4")
                                     .arg(n)
                                     .arg(inside.x())
                                     .arg(inside.y())
                                     .arg(color.name())
                                     .toStdString());
          }
        }
        return notWhite.empty();
      },
      10s);
  EXPECT_TRUE(white) << testing::PrintToString(notWhite);
  EXPECT_NE(screen.pixel(tester->onScreen(kBetweenTheRows)), colors::white)
      << "the panels run into each other";
  EXPECT_FALSE(QFile::exists(folder.filePath(u"PochiponSW.ini"_s)));
}

// Desktops tie a window to its menu entry and icon by its class, as xprop reads it.
TEST_F(FirstStart, ItsWindowClassIsTheApplicationIdOfItsMenuEntry) {
  QProcess xprop;
  xprop.start(u"xprop"_s, {u"-id"_s, QString::number(tester->window()), u"WM_CLASS"_s});
  ASSERT_TRUE(xprop.waitForFinished(30000)) << "xprop did not end";
  EXPECT_EQ(xprop.readAllStandardOutput().trimmed(),
            "WM_CLASS(STRING) = \"PochiponSW\", \"" POCHI_APP_ID "\"");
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
    const QRect expected = inkBox(
        drawnText(label.text, fontOf(u"IPAPGothic"_s, label.pixelSize, label.bold), background));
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
  for (const QString& digit :
       {u"１"_s, u"２"_s, u"３"_s, u"４"_s, u"５"_s, u"６"_s, u"７"_s, u"８"_s})
    expected.push_back({u"挿入絵"_s, u"スイッチ"_s + digit, QString()});
  EXPECT_THAT(iniEntries(*text), testing::ElementsAreArray(expected));
}

}  // namespace
