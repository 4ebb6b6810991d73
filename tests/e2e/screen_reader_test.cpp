// The running tester as a screen reader meets it over the accessibility bus: the controls
// by role and name, and a switch of the switch box lighting its panel, told as it happens.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "tests/e2e/screen_reader.h"
#include "tests/e2e/tester_case.h"

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

class ScreenReader : public TesterCase {
 protected:
  // The reader listens before the program starts, as one that runs all session long.
  void SetUp() override {
    listener = std::make_unique<StateListener>();
    TesterCase::SetUp();
  }

  std::vector<AccessibleNode> tree() {
    QString problem;
    std::vector<AccessibleNode> read = readAccessibleTree(tester->pid(), 30s, &problem);
    EXPECT_FALSE(read.empty()) << problem.toStdString() << "\nthe program said:\n" << tester->log();
    return read;
  }

  std::unique_ptr<StateListener> listener;
};

struct Expected {
  QString role;
  QString name;
  std::function<void(const AccessibleNode&)> check;
};

TEST_F(ScreenReader, FindsTheControlsByRoleAndName) {
  const std::vector<AccessibleNode> read = tree();
  const auto checked = [](bool on) {
    return [on](const AccessibleNode& n) { EXPECT_EQ(n.has(u"checked"_s), on); };
  };
  const auto described = [](const QString& text) {
    return [text](const AccessibleNode& n) { EXPECT_EQ(n.description, text); };
  };
  const auto disabled = [](const AccessibleNode& n) { EXPECT_FALSE(n.has(u"enabled"_s)); };
  const Expected expected[] = {
      {u"frame"_s, u"「ぽちぽちテスター。」"_s, {}},
      {u"radio button"_s, u"押して反応"_s, checked(true)},
      {u"radio button"_s, u"放して反応"_s, checked(false)},
      // A fresh install has the tremor filter on.
      {u"check box"_s, u"手ぶれ対策"_s, checked(true)},
      {u"check box"_s, u"スイッチが放しにくい"_s, checked(false)},
      {u"check box"_s, u"反応時のイベント"_s, checked(false)},
      {u"radio button"_s, u"左クリック"_s, disabled},
      {u"push button"_s, u"実行"_s, disabled},
      {u"push button"_s, u"HELP"_s, {}},
      {u"push button"_s, u"終了"_s, {}},
      {u"slider"_s, u"無視する時間"_s,
       [](const AccessibleNode& n) {
         EXPECT_EQ(n.value, 1.0);
         EXPECT_EQ(n.description, u"無視する時間を調整して下さい"_s);
       }},
      {u"slider"_s, u"放すまでの時間"_s, [](const AccessibleNode& n) { EXPECT_EQ(n.value, 1.0); }},
      {u"panel"_s, u"スイッチ１"_s, described(u"消灯"_s)},
      {u"panel"_s, u"スイッチ８"_s, described(u"消灯"_s)},
      {u"image"_s, u"スイッチ３の画像"_s, described(u"画像なし"_s)},
      {u"image"_s, u"ぽちぽちテスター。"_s, {}},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE((e.role + u" "_s + e.name).toStdString());
    const AccessibleNode* node = findAccessible(read, e.role, e.name);
    ASSERT_NE(node, nullptr);
    if (e.check) e.check(*node);
  }
  // A combo box reads as its text; the label beside it names it.
  const auto count = std::find_if(read.begin(), read.end(),
                                  [](const AccessibleNode& n) { return n.role == u"combo box"_s; });
  ASSERT_NE(count, read.end());
  EXPECT_EQ(count->labelledBy, QStringList{u"スイッチ数"_s});

  // The first focus is the checked reaction button, so a stray Space changes nothing.
  const bool focused = waitUntil(
      [&] {
        const AccessibleNode* press = findAccessible(tree(), u"radio button"_s, u"押して反応"_s);
        return press && press->has(u"focused"_s);
      },
      20s, 200ms);
  EXPECT_TRUE(focused);
}

TEST_F(ScreenReader, HearsAPressedSwitchLightItsPanelAndGoDarkAgain) {
  // The tremor filter's hold test counts device reads, 40 times slower under umockdev:
  // off with it, as in the other cases of reactions.
  ASSERT_TRUE(tester->clickAndSeeChange(places::tremorBox));
  EXPECT_EQ(listener->next(tester->pid(), 10s), (StateChange{u"手ぶれ対策"_s, u"checked"_s, false}))
      << listener->errors();

  box.press({3});
  EXPECT_EQ(listener->next(tester->pid(), 10s), (StateChange{u"スイッチ３"_s, u"checked"_s, true}))
      << listener->errors();
  const std::vector<AccessibleNode> lit = tree();
  const AccessibleNode* panel = findAccessible(lit, u"panel"_s, u"スイッチ３"_s);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->has(u"checked"_s));
  EXPECT_EQ(panel->description, u"点灯"_s);

  box.release({3});
  EXPECT_EQ(listener->next(tester->pid(), 10s), (StateChange{u"スイッチ３"_s, u"checked"_s, false}))
      << listener->errors();
  const AccessibleNode* dark = findAccessible(tree(), u"panel"_s, u"スイッチ３"_s);
  ASSERT_NE(dark, nullptr);
  EXPECT_FALSE(dark->has(u"checked"_s));
}

}  // namespace
