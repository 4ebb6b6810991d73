// Reading wev's output: keys by their keysym, buttons by name, each event once although
// wev prints it once for every keyboard it has bound.

#include <gtest/gtest.h>

#include "tests/vm/wev_log.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A Tab seen through two bound keyboards, a Return, a click, and lines around them.
const QString kOutput =
    uR"([07:          wl_seat] capabilities: pointer keyboard 
[10:      wl_keyboard] enter: serial: 7; surface: 3
[10:      wl_keyboard] key: serial: 9; time: 20311; key: 15; state: 1 (pressed)
                      sym: Tab          (65289), utf8: '	'
[11:      wl_keyboard] key: serial: 9; time: 20311; key: 15; state: 1 (pressed)
                      sym: Tab          (65289), utf8: '	'
[10:      wl_keyboard] key: serial: 10; time: 20312; key: 15; state: 0 (released)
                      sym: Tab          (65289), utf8: ''
[10:      wl_keyboard] key: serial: 12; time: 20400; key: 28; state: 1 (pressed)
                      sym: Return       (65293), utf8: ''
[09:       wl_pointer] button: serial: 14; time: 20500; button: 272 (left), state: 1 (pressed)
[09:       wl_pointer] frame
[09:       wl_pointer] button: serial: 15; time: 20501; button: 272 (left), state: 0 (released)
)"_s;

// The Tab printed under serial 9 by both keyboards gives one event, so the five are Tab press, Tab
// release, Return press, left press and left release; the capabilities, enter and frame lines
// match neither pattern.
TEST(WevLog, ReadsEachKeyAndButtonOnceWithItsNameStateAndTime) {
  const auto inputs = readWevOutput(kOutput);
  ASSERT_EQ(inputs.size(), 5u);
  EXPECT_EQ(inputs[0].name, u"Tab"_s);
  EXPECT_TRUE(inputs[0].pressed);
  EXPECT_EQ(inputs[0].serial, 9u);
  EXPECT_EQ(inputs[0].timeMs, 20311u);
  EXPECT_FALSE(inputs[1].pressed);
  EXPECT_EQ(inputs[2].name, u"Return"_s);
  EXPECT_EQ(inputs[3].name, u"left"_s);
  EXPECT_EQ(inputs[3].timeMs, 20500u);
  EXPECT_FALSE(inputs[4].pressed);
}

TEST(WevLog, CountsPressesAndReleasesOfOneName) {
  const auto inputs = readWevOutput(kOutput);
  struct Row {
    QString name;
    int presses, releases;
  };
  // Return is pressed but never released in the output, and space never appears, so each row
  // checks one case of the counting.
  for (const Row& row :
       {Row{u"Tab"_s, 1, 1}, Row{u"Return"_s, 1, 0}, Row{u"left"_s, 1, 1}, Row{u"space"_s, 0, 0}}) {
    EXPECT_EQ(pressesOf(inputs, row.name), row.presses) << row.name.toStdString();
    EXPECT_EQ(releasesOf(inputs, row.name), row.releases) << row.name.toStdString();
  }
}

// A key line at the very end has no following sym line, so its name stays empty; empty text and a
// path that cannot be opened both give no events.
TEST(WevLog, AKeyWithoutItsNameLineYetIsKeptNamelessAndNoOutputIsNoEvents) {
  const auto inputs = readWevOutput(
      u"[10:      wl_keyboard] key: serial: 3; time: 5; key: 57; state: 1 (pressed)"_s);
  ASSERT_EQ(inputs.size(), 1u);
  EXPECT_EQ(inputs[0].name, QString());
  EXPECT_TRUE(readWevOutput(QString()).empty());
  EXPECT_TRUE(readWevLog(u"/nonexistent/wev.log"_s).empty());
}

}  // namespace
