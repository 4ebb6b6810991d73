// The page of switch use on real widgets: the table and the histograms follow the record,
// CSV saves and reads back, every control is named for screen readers.
#include "recordwindow/use_page.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "platform/file_messages.h"
#include "record/switch_record.h"
#include "recordwindow/figures_table.h"
#include "recordwindow/press_timeline.h"
#include "recordwindow/time_histogram.h"
#include "tests/support/fakes/queued_button_events.h"
#include "ui/application.h"

namespace {

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

// Fixture that drives a SwitchRecord through a clock the test sets and watches a UsePage built
// over that record, collecting every message the application would have shown.
class UsePageTest : public testing::Test {
 protected:
  // The presenter lambda captures this, so each message shown during a test is appended to
  // messages instead of being put on screen.
  void SetUp() override {
    ui::app().setMessagePresenter(
        [this](const QString&, const QString& text) { messages << text; });
  }
  // Setting an empty presenter stops a later test from calling into this fixture's destroyed list.
  void TearDown() override { ui::app().setMessagePresenter({}); }

  // One complete press. switches is a bit mask: 1 is switch 1, 4 is switch 3, and 3 is switches 1
  // and 2 together, as the headers and CSV fields below show. The press is marked lit at once and
  // released at upMs, so it is held for upMs − downMs.
  void press(std::int64_t downMs, std::int64_t upMs, std::int32_t switches) {
    now = std::chrono::milliseconds(downMs);
    record.switchesChanged(switches, settings);
    record.panelLit(0);
    now = std::chrono::milliseconds(upMs);
    record.switchesChanged(0, settings);
  }
  // Dereferences the first table child without a check, so the page must contain a QTableWidget.
  QTableWidget& table() { return *page.findChild<QTableWidget*>(); }
  // A cell with no item gives an empty string, so the comparison fails instead of crashing.
  QString cell(int row, int column) {
    const QTableWidgetItem* item = table().item(row, column);
    return item ? item->text() : QString();
  }

  // Members are built in declaration order. now comes before record, whose clock lambda reads it.
  // folder comes before context, whose dataFolder is taken from it. context comes before page,
  // which is built from it.
  record::Timestamp now{};
  engine::ReactionSettings settings;
  record::SwitchRecord record{[this] { return now; }};
  QTemporaryDir folder;
  // dataFolder ends in a slash so that file names can be appended to it directly.
  host::Context context{.record = record,
                        .settingsInForce = [this] { return settings; },
                        .dataFolder = folder.path() + u"/"_s};
  recordwindow::UsePage page{context, nullptr};
  QStringList messages;
};

TEST_F(UsePageTest, TheTableHasARowPerSwitchUsed) {
  EXPECT_EQ(table().rowCount(), 0);
  // Three presses of switch 1, held for 100, 300 and 200 ms and starting a second apart, then one
  // press of switch 3.
  press(0, 100, 1);
  press(1000, 1300, 1);
  press(2000, 2200, 1);
  press(2500, 2550, 4);
  page.refresh();
  // Only switches that were used get a row, so switch 3 (mask 4) takes row 1.
  ASSERT_EQ(table().rowCount(), 2);
  EXPECT_EQ(table().verticalHeaderItem(0)->text(), u"スイッチ 1"_s);
  EXPECT_EQ(table().verticalHeaderItem(1)->text(), u"スイッチ 3"_s);
  EXPECT_EQ(cell(0, 0), u"3"_s);
  EXPECT_EQ(cell(0, 1), u"3"_s);
  EXPECT_EQ(cell(0, 2), u"0"_s);
  // The sorted holds are 100, 200 and 300 ms, so the median is 200 ms. Column 4 runs from 150 to
  // 250, the points halfway between neighbouring holds.
  EXPECT_EQ(cell(0, 3), u"200 ミリ秒"_s);
  EXPECT_EQ(cell(0, 4), u"150 ミリ秒 – 250 ミリ秒"_s);
  // The presses start at 0, 1000 and 2000 ms, so both gaps are 1000 ms, written as 1.00 seconds.
  EXPECT_EQ(cell(0, 5), u"1.00 秒"_s);
  EXPECT_EQ(cell(1, 5), u"—"_s) << "one press has no interval";
}

TEST_F(UsePageTest, ClearStartsANewRecord) {
  press(0, 100, 1);
  page.refresh();
  // The button is found by its label. If the label changed, nothing would be clicked and the
  // checks below would fail.
  for (QPushButton* button : page.findChildren<QPushButton*>())
    if (button->text() == u"クリア"_s) QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(record.presses().empty());
  EXPECT_EQ(table().rowCount(), 0);
}

TEST_F(UsePageTest, CsvHoldsEveryPressAndReadsBack) {
  // The tremor filter is on at position 4, and each CSV row is expected to carry these settings.
  settings.tremorFilter = true;
  settings.tremorPosition = 4;
  press(1000, 1250, 2);
  now = 2000ms;
  // Switch 1 goes down, then switch 2 joins while 1 is still held. This counts as one press of
  // both, written as 1+2. No panelLit follows, so its result is no reaction.
  record.switchesChanged(1, settings);
  record.switchesChanged(3, settings);
  now = 2100ms;
  record.switchesChanged(0, settings);
  const QString path = folder.filePath(u"記録.csv"_s);
  ASSERT_TRUE(page.saveCsv(path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // Read as the tests' CSV is: UTF-8 with a byte order mark, CRLF line ends.
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  const QString text = QString::fromUtf8(bytes.sliced(3));
  QStringList rows = text.split(u"\r\n"_s);
  // The header, two presses and the empty piece after the final CRLF make four.
  ASSERT_EQ(rows.size(), 4) << text.toStdString();
  EXPECT_TRUE(rows.back().isEmpty());
  const QStringList header = rows[0].split(u','), first = rows[1].split(u','),
                    second = rows[2].split(u',');
  ASSERT_EQ(first.size(), header.size());
  ASSERT_EQ(second.size(), header.size());
  // A header name that is missing gives index −1, and value(−1) returns an empty string, so an
  // absent column fails the comparison instead of crashing.
  const auto field = [&](const QStringList& row, const QString& name) {
    return row.value(header.indexOf(name));
  };
  EXPECT_EQ(field(first, u"スイッチ"_s), u"2"_s);
  // The press began 1000 ms after the clock's zero and is written in seconds to six places. Its
  // 250 ms hold is written to three places.
  EXPECT_EQ(field(first, u"押した時刻(秒)"_s), u"1.000000"_s);
  EXPECT_EQ(field(first, u"押していた時間(ミリ秒)"_s), u"250.000"_s);
  EXPECT_EQ(field(first, u"時刻"_s), u"読んだ時刻"_s);
  EXPECT_EQ(field(first, u"結果"_s), u"点灯"_s);
  EXPECT_EQ(field(first, u"手ぶれ対策"_s), u"あり"_s);
  EXPECT_EQ(field(first, u"手ぶれ対策の位置"_s), u"4"_s);
  EXPECT_EQ(field(second, u"スイッチ"_s), u"1+2"_s);
  EXPECT_EQ(field(second, u"結果"_s), u"反応なし"_s);
  // Nothing failed, so no message reached the presenter.
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(UsePageTest, AFileThatCannotBeWrittenIsToldAndTheRecordStays) {
  press(0, 100, 1);
  // The subfolder is never made, so the file cannot be opened for writing.
  const QString path = folder.filePath(u"no-such-folder/記録.csv"_s);
  EXPECT_FALSE(page.saveCsv(path));
  // Exactly one message is shown, in the platform's wording for this path, and the press already
  // recorded is still there.
  EXPECT_EQ(messages, QStringList{platform::cannotWriteMessage(path)});
  EXPECT_EQ(record.presses().size(), 1u);
}

TEST_F(UsePageTest, HistogramBinsSpanTenMillisecondsToTenSeconds) {
  // 5 ms lies below the first edge and 30 s above the last. Both are counted in the end bins, not
  // dropped.
  record::DurationBins durations;
  for (const record::Duration d :
       std::vector<record::Duration>{5ms, 10ms, 12ms, 13ms, 100ms, 9999ms, 30s})
    durations.add(d);
  const recordwindow::Bins bins = recordwindow::binsOf(durations);
  EXPECT_EQ(bins.counts[0], 3) << "10 ms up to 12.6 ms, and shorter";
  EXPECT_EQ(bins.counts[1], 1);
  // Bin 10 opens at 100 ms, ten times the first edge, so each decade has ten bins. 13 ms is above
  // bin 0's top of about 12.6 ms and lands in bin 1.
  EXPECT_EQ(bins.counts[10], 1) << "100 ms begins the second decade";
  EXPECT_EQ(bins.counts[recordwindow::Bins::kCount - 1], 2) << "up to 10 s, and longer";
  EXPECT_DOUBLE_EQ(recordwindow::Bins::edgeMs(recordwindow::Bins::kCount), 10000);
}

TEST_F(UsePageTest, TheHoldHistogramMarksThePositionInForce) {
  settings.tremorFilter = true;
  settings.tremorPosition = 3;
  now = 0ms;
  // Within this press a hold test runs from 0 to 160 ms with the tremor filter at position 3. The
  // press is then lit and released at 300 ms.
  record.switchesChanged(1, settings);
  record.holdTestStarted();
  now = 160ms;
  record.holdTestEnded(40000, true);
  record.panelLit(0);
  now = 300ms;
  record.switchesChanged(0, settings);
  page.refresh();
  // The holds histogram is expected to come first of the two children found.
  const auto histograms = page.findChildren<recordwindow::TimeHistogram*>();
  ASSERT_EQ(histograms.size(), 2);
  const QString holds = histograms[0]->accessibleDescription();
  EXPECT_TRUE(holds.contains(u"1 回"_s)) << holds.toStdString();
  // The marker names the position from the settings in force and its time, so it follows the
  // current settings.
  EXPECT_TRUE(holds.contains(u"手ぶれ対策 位置 3（いまの設定） = 480 ミリ秒"_s))
      << holds.toStdString();
}

// Pixels of a colour in the timeline as painted: its legend's swatch, and its bars.
int pixelsOf(QWidget& widget, const QColor& colour) {
  // Grabs the widget as it paints now. Only exact colour matches count, so blended edge pixels are
  // left out.
  const QImage image = widget.grab().toImage();
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
  return n;
}

TEST_F(UsePageTest, TheTimelineShowsTheLastMinuteInTheColoursOfWhatEachPressCaused) {
  recordwindow::PressTimeline& timeline = *page.findChild<recordwindow::PressTimeline*>();
  // A fixed size keeps the painted areas, and so the pixel counts, comparable from one call to the
  // next.
  timeline.resize(600, 260);
  // Each call repaints from the record's current presses, with now as the end of the one-minute
  // window, and returns the spoken summary.
  const auto shown = [&] {
    timeline.showPresses(record.presses(), record.started(), now);
    return timeline.accessibleDescription();
  };
  const QColor held = recordwindow::outcomeColor(record::Outcome::HardToReleaseHeld);
  EXPECT_EQ(shown(), u"この 1 分間に押した回数: 0"_s);
  // With no presses, only the legend swatch has the held colour. This count is the baseline
  // against which the bars are measured.
  const int legendOnly = pixelsOf(timeline, held);
  EXPECT_GT(legendOnly, 0);

  press(0, 100, 1);
  // At now = 80000 the window covers 20000 to 80000 ms. The press at 0 is outside it and the one
  // at 65000 is inside.
  press(65000, 65100, 2);
  settings.hardToRelease = true;
  now = 70000ms;
  // With hardToRelease on, this press waits unlit, so the held colour fills its bar from 70000 ms
  // up to now.
  record.switchesChanged(4, settings);  // held back, and still held
  now = 80000ms;
  EXPECT_EQ(shown(), u"この 1 分間に押した回数: 2（点灯 1、放しにくい待ち 1）"_s);
  EXPECT_GT(pixelsOf(timeline, held), legendOnly + 100) << "ten seconds held back so far";

  // Lit at last, let go, and then a minute on: the bars follow and then leave.
  record.panelLit(2);
  now = 90000ms;
  record.switchesChanged(0, settings);
  // Once lit and released, the press is counted as lit, and only the legend keeps the held colour.
  EXPECT_EQ(shown(), u"この 1 分間に押した回数: 2（点灯 2）"_s);
  EXPECT_EQ(pixelsOf(timeline, held), legendOnly);
  // At 200000 ms the window starts at 140000 ms, after every press, so the count is zero.
  now = 200000ms;
  EXPECT_EQ(shown(), u"この 1 分間に押した回数: 0"_s);
  record.clear();
  // After clear, the press at 200500 ms is counted within the new record's window.
  press(200500, 200600, 8);
  EXPECT_EQ(shown(), u"この 1 分間に押した回数: 1（点灯 1）"_s);
}

// Collects only labels that would be visible while the page is shown, so it works both before and
// after show().
QStringList labelTexts(QWidget& page) {
  QStringList texts;
  for (QLabel* label : page.findChildren<QLabel*>())
    if (label->isVisibleTo(&page)) texts << label->text();
  return texts;
}

// The page says where its times come from, and, once the record is full, that it holds the
// last presses only.
TEST_F(UsePageTest, ThePageSaysWhatTheTimesAreAndHowMuchTheRecordHolds) {
  page.show();
  EXPECT_TRUE(labelTexts(page).join(u'\n').contains(u"コントローラーの時刻を得られないため"_s));
  // The loop is inclusive, so it makes kKeptPresses + 1 presses and the oldest one must have been
  // dropped.
  for (std::size_t i = 0; i <= record::SwitchRecord::kKeptPresses; ++i)
    press(std::int64_t(i) * 1000, std::int64_t(i) * 1000 + 100, 1);
  page.refresh();
  EXPECT_TRUE(labelTexts(page).join(u'\n').contains(
      u"記録は最新の 65536 回を保ちます。それより古い押し（番号 1 まで）は消えました。"_s));
  // Switch 1's count is the number of presses kept, not the number made.
  EXPECT_EQ(cell(0, 0), u"65536"_s);
}

// Without the fixture, the record takes its times from the fake's events instead of a clock
// lambda.
TEST(UsePageTiming, ADeviceTimedRecordSaysSo) {
  fakes::QueuedButtonEvents events;
  record::SwitchRecord record;
  record.listenTo(events);
  host::Context context{.record = record,
                        .settingsInForce = [] { return engine::ReactionSettings(); },
                        .dataFolder = u"/tmp/"_s};
  recordwindow::UsePage page{context, nullptr};
  page.show();
  EXPECT_TRUE(labelTexts(page).join(u'\n').contains(u"コントローラーが知らせた時刻です"_s));
  // Turning off device timing on the fake changes the note only after a refresh.
  events.setDeviceTimed(false);
  page.refresh();
  EXPECT_TRUE(labelTexts(page).join(u'\n').contains(u"コントローラーの時刻を得られないため"_s));
}

TEST_F(UsePageTest, AHiddenPageShowsTheRecordWhenItIsShown) {
  press(0, 100, 1);
  // The press was added without a refresh while the page was hidden, so the table stays empty.
  EXPECT_EQ(table().rowCount(), 0) << "nothing computed while hidden";
  page.show();
  EXPECT_EQ(table().rowCount(), 1);
}

TEST_F(UsePageTest, EveryControlIsNamedAndTheTableIsReadCellByCell) {
  press(0, 100, 1);
  page.refresh();
  page.show();
  for (QWidget* widget : page.findChildren<QWidget*>()) {
    // Widgets that take no focus or are hidden are skipped, so only controls a keyboard user can
    // reach must have a name.
    if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(&page)) continue;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(face, nullptr);
    // On failure, the message names the widget's class and its parent's class, so the unnamed
    // control can be found.
    EXPECT_FALSE(face->text(QAccessible::Name).isEmpty())
        << widget->metaObject()->className() << " in "
        << widget->parentWidget()->metaObject()->className();
  }
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&table());
  ASSERT_NE(face->tableInterface(), nullptr);
  // Row 0, column 3 holds the median of the single 100 ms press and is read as one accessible
  // cell.
  QAccessibleInterface* median = face->tableInterface()->cellAt(0, 3);
  ASSERT_NE(median, nullptr);
  EXPECT_EQ(median->text(QAccessible::Name), u"100 ミリ秒"_s);
}

}  // namespace
