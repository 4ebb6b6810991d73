// The record window of the built program: opened by F2, keeping the switch box's presses,
// saving them as CSV through its file dialog.

#include <gtest/gtest.h>
#include <QFile>

#include <thread>

#include "tests/e2e/tester_case.h"

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A fresh install has the tremor filter on, whose hold test is far too slow under
// umockdev; these presses go without it.
class RecordWindow : public TesterCase {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TesterCase::SetUp());
    ASSERT_TRUE(tester->clickAndSeeChange(places::tremorBox));
  }

  std::optional<XWindow> waitForWindowTitled(const QString& title) {
    std::optional<XWindow> found;
    waitUntil(
        [&] {
          for (XWindow window : tester->dialogs())
            if (screen.title(window) == title) found = window;
          return found.has_value();
        },
        20s, 50ms);
    return found;
  }
};

// The record runs from the start: presses made before the window first opens are in it.
TEST_F(RecordWindow, F2OpensItAndItsCsvHoldsThePressesSinceTheStart) {
  for (int n = 0; n < 3; ++n) {
    box.press({2});
    ASSERT_TRUE(tester->whenPanelShows(2, colors::aqua, 5s)) << "press " << n;
    std::this_thread::sleep_for(100ms);
    box.release({2});
    ASSERT_TRUE(tester->whenPanelShows(2, colors::white, 5s)) << "let-go " << n;
    std::this_thread::sleep_for(100ms);
  }

  ASSERT_TRUE(tester->waitForFocus(tester->window(), 10s));
  xdotool::key(u"F2"_s);
  const auto record = waitForWindowTitled(u"記録"_s);
  ASSERT_TRUE(record) << "no record window";

  xdotool::activate(*record);
  ASSERT_TRUE(tester->waitForFocus(*record, 10s));
  xdotool::key(u"ctrl+s"_s);
  const auto dialog = waitForWindowTitled(u"CSV の保存"_s);
  ASSERT_TRUE(dialog) << "no file dialog";
  ASSERT_TRUE(tester->waitForFocus(*dialog, 10s));
  const QString path = folder.besidePath(u"presses.csv"_s);
  xdotool::key(u"ctrl+a"_s);
  xdotool::type(path);
  xdotool::key(u"Return"_s);

  QFile file(path);
  ASSERT_TRUE(waitUntil([&] { return file.exists() && file.size() > 0; }, 20s, 50ms))
      << "no CSV saved";
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "UTF-8 with a byte order mark";
  const QStringList rows = QString::fromUtf8(bytes.sliced(3)).split(u"\r\n"_s, Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), 4) << rows.join(u'\n').toStdString();
  EXPECT_TRUE(rows[0].startsWith(u"番号,スイッチ,"_s));
  for (int row = 1; row <= 3; ++row) {
    const QStringList fields = rows[row].split(u',');
    EXPECT_EQ(fields.value(1), u"2"_s) << rows[row].toStdString();
    EXPECT_EQ(fields.value(6), u"点灯"_s) << rows[row].toStdString();
    EXPECT_GE(fields.value(4).toDouble(), 50.0)
        << "held for about 100 ms: " << rows[row].toStdString();
  }
  EXPECT_TRUE(tester->running());
}

}  // namespace
