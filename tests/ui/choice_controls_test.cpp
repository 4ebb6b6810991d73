/*
 * Checks the check box, radio button, track bar and combo box wrappers against the Qt widgets
 * beneath them. Each fixture builds its controls on a `ui_test::Host` and gives each control a
 * handler that appends what it saw to a vector. A test drives a control from code, or as a user
 * would with `QTest` mouse and key events, and then compares the whole vector with the expected
 * list. The keyboard tests chain the tab order and activate the window in `SetUp`, so that Tab and
 * the arrow keys go to whichever widget has the focus.
 */
#include "ui/choice_controls.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <memory>
#include <vector>

#include "test_host.h"
#include "tests/support/message_recorder.h"
#include "ui/controls.h"

namespace {

// Relies on a `CheckBox`'s widget being a `QCheckBox`, so the tests can check that the Qt widget's
// own state agrees with the wrapper.
QCheckBox& boxOf(ui::CheckBox& box) { return *static_cast<QCheckBox*>(box.widget()); }

QRadioButton& radioOf(ui::RadioButton& radio) {
  return *static_cast<QRadioButton*>(radio.widget());
}

// On the indicator: Qt takes a click only on the indicator and the caption's text.
void clickIndicator(ui::Control& control) {
  // x = 6 falls within the indicator at the left edge, and y is the control's vertical middle, so
  // the point lies inside at any height.
  QTest::mouseClick(control.widget(), Qt::LeftButton, {}, QPoint(6, control.height() / 2));
}

// --- Check box

class CheckBoxTest : public testing::Test {
 protected:
  // The bounds give the box a size, so that `clickIndicator` lands inside it.
  CheckBoxTest() {
    box.setBounds(10, 10, 150, 20);
    // The handler records `checked()` at the moment it runs, so the tests see the state the
    // handler saw.
    box.onClick = [this] { seen.push_back(box.checked()); };
  }
  ui_test::Host host;
  ui::CheckBox box{host, QStringLiteral("手ぶれ対策")};
  std::vector<bool> seen;  // checked() as each onClick saw it
};

// Traced: false on an unchecked box runs nothing; true runs once, seeing true; true again runs
// nothing; false runs once, seeing false; false again runs nothing.
TEST_F(CheckBoxTest, SettingFromCodeRunsOnClickOncePerChange) {
  const struct {
    bool set;
    std::vector<bool> seenAfter;
  } steps[] = {
      {false, {}}, {true, {true}}, {true, {true}}, {false, {true, false}}, {false, {true, false}},
  };
  for (const auto& step : steps) {
    box.setChecked(step.set);
    EXPECT_EQ(seen, step.seenAfter);
    EXPECT_EQ(box.checked(), step.set);
    EXPECT_EQ(boxOf(box).isChecked(), step.set);
  }
}

TEST_F(CheckBoxTest, AUserClickTogglesAndRunsOnClick) {
  clickIndicator(box);
  EXPECT_EQ(seen, (std::vector<bool>{true}));
  EXPECT_TRUE(box.checked());
  boxOf(box).setFocus();
  // Space on the focused box toggles it back, just as the click did.
  QTest::keyClick(&boxOf(box), Qt::Key_Space);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(box.checked());
}

// The disabled box ignores the click, but `setChecked` from code still changes it and runs
// `onClick`.
TEST_F(CheckBoxTest, ADisabledBoxIgnoresTheUserButNotTheCode) {
  box.setEnabled(false);
  clickIndicator(box);
  EXPECT_TRUE(seen.empty());
  box.setChecked(true);
  EXPECT_EQ(seen, (std::vector<bool>{true}));
}

// A handler that unchecks the box re-enters it: the first run sees true, its `setChecked(false)`
// runs the handler again, which sees false, and the Qt widget ends unchecked too.
TEST_F(CheckBoxTest, AHandlerMaySetTheBoxAgain) {
  box.onClick = [this] {
    seen.push_back(box.checked());
    if (box.checked()) box.setChecked(false);
  };
  box.setChecked(true);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(box.checked());
  EXPECT_FALSE(boxOf(box).isChecked());
}

// --- Radio buttons

class RadioButtonTest : public testing::Test {
 protected:
  // Three buttons sit in the group 25 pixels apart, and `elsewhere` sits directly on the host,
  // outside the group. Each handler logs its index, with 9 for `elsewhere`, and every button's
  // state at that moment.
  RadioButtonTest() {
    group.setBounds(0, 0, 200, 100);
    for (int i = 0; i < 3; ++i) {
      auto& radio = *inGroup.emplace_back(
          std::make_unique<ui::RadioButton>(group, QStringLiteral("r%1").arg(i)));
      radio.setBounds(10, 10 + 25 * i, 100, 20);
      radio.onClick = [this, i] { log.push_back({i, checkedStates()}); };
    }
    elsewhere.setBounds(250, 10, 100, 20);
    elsewhere.onClick = [this] { log.push_back({9, checkedStates()}); };
  }

  // The states are listed in the order r0, r1, r2, `elsewhere`, matching `Click::statesSeen`.
  std::vector<bool> checkedStates() const {
    std::vector<bool> states;
    for (const auto& radio : inGroup) states.push_back(radio->checked());
    states.push_back(elsewhere.checked());
    return states;
  }

  struct Click {
    int who;
    std::vector<bool> statesSeen;  // r0, r1, r2, elsewhere as the handler saw them
    bool operator==(const Click&) const = default;
  };

  ui_test::Host host;
  ui::GroupBox group{host, QStringLiteral("スイッチを")};
  std::vector<std::unique_ptr<ui::RadioButton>> inGroup;
  ui::RadioButton elsewhere{host, QStringLiteral("TAB")};
  std::vector<Click> log;
};

TEST_F(RadioButtonTest, BecomingCheckedUnchecksTheSiblingsFirstThenRunsOnClick) {
  elsewhere.setChecked(true);
  inGroup[0]->setChecked(true);
  log.clear();

  inGroup[2]->setChecked(true);
  // Only r2's handler ran, and r0 was already unchecked when it did; the button with
  // another parent kept its state.
  EXPECT_EQ(log, (std::vector<Click>{{2, {false, false, true, true}}}));
  EXPECT_FALSE(radioOf(*inGroup[0]).isChecked());
  EXPECT_TRUE(radioOf(*inGroup[2]).isChecked());
  EXPECT_TRUE(radioOf(elsewhere).isChecked());
}

// Checking a button again runs nothing. Unchecking one from code leaves no button checked and also
// runs nothing.
TEST_F(RadioButtonTest, UncheckingOrCheckingAgainRunsNothing) {
  inGroup[1]->setChecked(true);
  log.clear();
  inGroup[1]->setChecked(true);
  EXPECT_TRUE(log.empty());
  inGroup[1]->setChecked(false);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(checkedStates(), (std::vector<bool>{false, false, false, false}));
  EXPECT_FALSE(radioOf(*inGroup[1]).isChecked());
}

TEST_F(RadioButtonTest, AUserClickChecksLikeCodeAndAClickOnACheckedOneDoesNothing) {
  inGroup[0]->setChecked(true);
  log.clear();
  // With r0 checked, a click on r1 unchecks r0 before r1's handler runs.
  clickIndicator(*inGroup[1]);
  EXPECT_EQ(log, (std::vector<Click>{{1, {false, true, false, false}}}));

  log.clear();
  // A click on the button that is already checked neither unchecks it nor runs its handler.
  clickIndicator(*inGroup[1]);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(inGroup[1]->checked());
  EXPECT_TRUE(radioOf(*inGroup[1]).isChecked());
}

TEST_F(RadioButtonTest, ADestroyedSiblingIsForgotten) {
  inGroup[0]->setChecked(true);
  // Erasing the `unique_ptr` destroys r0. Checking the next button must still work with its
  // destroyed sibling gone.
  inGroup.erase(inGroup.begin());
  inGroup[0]->setChecked(true);
  EXPECT_TRUE(inGroup[0]->checked());
}

// --- Radio groups by keyboard

// A check box, a group of three radio buttons and a button, in that tab order, on a
// window that has the focus.
class RadioGroupKeys : public testing::Test {
 protected:
  // The window is activated, and the test waits for it, so that key events reach the focused
  // widget. An `ASSERT` that fails here stops the test before any keys are sent.
  void SetUp() override {
    before.setBounds(10, 10, 100, 20);
    group.setBounds(10, 40, 200, 100);
    for (int i = 0; i < 3; ++i) {
      auto& radio = *radios.emplace_back(
          std::make_unique<ui::RadioButton>(group, QStringLiteral("r%1").arg(i)));
      radio.setBounds(10, 10 + 25 * i, 100, 20);
      radio.onClick = [this, i] { clicks.push_back(i); };
    }
    after.setBounds(10, 150, 100, 25);
    ui::Control::setTabOrder(before, *radios[0]);
    ui::Control::setTabOrder(*radios[0], *radios[1]);
    ui::Control::setTabOrder(*radios[1], *radios[2]);
    ui::Control::setTabOrder(*radios[2], after);
    host.widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.widget()));
  }

  // A key pressed on whatever has the focus, as the keyboard sends it.
  static QWidget* press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* focused = QApplication::focusWidget();
    EXPECT_NE(focused, nullptr);
    if (focused) QTest::keyClick(focused, key, modifiers);
    // The result is whatever holds the focus after the key, so a test sees where Tab or an arrow
    // moved it. It is null if nothing has the focus.
    return QApplication::focusWidget();
  }

  // What each Tab (or Shift+Tab) from the check box lands on, three times.
  std::vector<QWidget*> tabsFromBefore(Qt::KeyboardModifiers modifiers) {
    // Traced for the default case: Tab from `before` lands on the group's stop, then on `after`,
    // then wraps to `before`.
    before.widget()->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> landed;
    for (int i = 0; i < 3; ++i) landed.push_back(press(Qt::Key_Tab, modifiers));
    return landed;
  }

  std::vector<bool> checkedStates() const {
    std::vector<bool> states;
    for (const auto& radio : radios) states.push_back(radio->checked());
    return states;
  }

  QWidget* radio(int i) const { return radios[i]->widget(); }

  ui_test::Host host;
  ui::CheckBox before{host, QStringLiteral("前")};
  ui::GroupBox group{host, QStringLiteral("スイッチを")};
  std::vector<std::unique_ptr<ui::RadioButton>> radios;
  ui::Button after{host, QStringLiteral("後")};
  std::vector<int> clicks;
};

// Backward from `before`, Shift+Tab wraps to `after`, then the group's stop, then `before`. With
// every button disabled, both directions alternate between `after` and `before`.
TEST_F(RadioGroupKeys, TheGroupIsOneTabStopItsCheckedButtonOrTheFirstEnabledOne) {
  const struct {
    const char* name;
    int checked;  // -1: none
    std::vector<int> disabled;
    int stop;  // -1: the group is passed over
  } cases[] = {
      {"none checked", -1, {}, 0},         {"the last checked", 2, {}, 2},
      {"the middle checked", 1, {}, 1},    {"none checked and the first disabled", -1, {0}, 1},
      {"all disabled", -1, {0, 1, 2}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every button is reset before each case, because the fixture is shared by all of them.
    for (int i = 0; i < 3; ++i) {
      radios[i]->setChecked(false);
      radios[i]->setEnabled(true);
    }
    if (c.checked >= 0) radios[c.checked]->setChecked(true);
    for (int i : c.disabled) radios[i]->setEnabled(false);
    clicks.clear();

    std::vector<QWidget*> forward, backward;
    if (c.stop >= 0) {
      forward = {radio(c.stop), after.widget(), before.widget()};
      backward = {after.widget(), radio(c.stop), before.widget()};
    } else {
      forward = backward = {after.widget(), before.widget(), after.widget()};
    }
    EXPECT_EQ(tabsFromBefore({}), forward);
    EXPECT_EQ(tabsFromBefore(Qt::ShiftModifier), backward);
    EXPECT_TRUE(clicks.empty()) << "Tab checked a button";
  }
}

TEST_F(RadioGroupKeys, TheStopWithNoneCheckedIsTheFirstInTabOrderNotInCreationOrder) {
  // The tab order becomes r2 before r0, so with none checked, r2 becomes the stop.
  ui::Control::setTabOrder(before, *radios[2]);
  ui::Control::setTabOrder(*radios[2], *radios[0]);
  EXPECT_EQ(tabsFromBefore({}), (std::vector<QWidget*>{radio(2), after.widget(), before.widget()}));
  // Round the group in that order too: r2, r0, r1.
  EXPECT_EQ(press(Qt::Key_Tab), radio(2));
  EXPECT_EQ(press(Qt::Key_Down), radio(0));
  EXPECT_EQ(press(Qt::Key_Down), radio(1));
  EXPECT_EQ(press(Qt::Key_Down), radio(2));
  EXPECT_EQ(clicks, (std::vector<int>{0, 1, 2}));
}

// Down and Right move forward, Up and Left move back, and both wrap: from 0, Down goes to 1, Right
// to 2, Down wraps to 0, Up wraps to 2, Left to 1, and Up to 0.
TEST_F(RadioGroupKeys, ArrowsMoveRoundTheGroupCheckingAndRunningTheHandler) {
  radios[0]->setChecked(true);
  clicks.clear();
  radio(0)->setFocus(Qt::TabFocusReason);
  const struct {
    Qt::Key key;
    int to;
  } steps[] = {{Qt::Key_Down, 1}, {Qt::Key_Right, 2}, {Qt::Key_Down, 0},
               {Qt::Key_Up, 2},   {Qt::Key_Left, 1},  {Qt::Key_Up, 0}};
  std::vector<int> expectedClicks;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.to);
    EXPECT_EQ(press(step.key), radio(step.to));
    std::vector<bool> expected(3, false);
    expected[step.to] = true;
    EXPECT_EQ(checkedStates(), expected);
    expectedClicks.push_back(step.to);
    EXPECT_EQ(clicks, expectedClicks);
  }
  // The button the arrows checked is now the group's tab stop.
  EXPECT_EQ(tabsFromBefore({}), (std::vector<QWidget*>{radio(0), after.widget(), before.widget()}));
}

// With r1 disabled, Down from r0 skips to r2 and then wraps to r0, and Up wraps back to r2. Once
// r0 is disabled as well, r2 is the only enabled button, so arrows keep the focus on it and run
// nothing.
TEST_F(RadioGroupKeys, ArrowsPassOverDisabledButtonsAndALoneEnabledOneStays) {
  radios[1]->setEnabled(false);
  radios[0]->setChecked(true);
  clicks.clear();
  radio(0)->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(press(Qt::Key_Down), radio(2));
  EXPECT_EQ(press(Qt::Key_Down), radio(0));
  EXPECT_EQ(press(Qt::Key_Up), radio(2));
  EXPECT_EQ(clicks, (std::vector<int>{2, 0, 2}));

  radios[0]->setEnabled(false);
  clicks.clear();
  EXPECT_EQ(press(Qt::Key_Down), radio(2));
  EXPECT_EQ(press(Qt::Key_Up), radio(2));
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(checkedStates(), (std::vector<bool>{false, false, true}));
}

TEST_F(RadioGroupKeys, SpaceOnTheCheckedButtonChangesNothing) {
  radios[1]->setChecked(true);
  clicks.clear();
  radio(1)->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(press(Qt::Key_Space), radio(1));
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(checkedStates(), (std::vector<bool>{false, true, false}));
  // An unchecked button with the focus (the group's first while none is checked) is
  // checked by Space, as by a click.
  radios[1]->setChecked(false);
  // With no button checked, the stop falls back to r0, so Tab lands there unchecked and Space then
  // checks it.
  before.widget()->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(press(Qt::Key_Tab), radio(0));
  EXPECT_EQ(press(Qt::Key_Space), radio(0));
  EXPECT_EQ(clicks, (std::vector<int>{0}));
  EXPECT_EQ(checkedStates(), (std::vector<bool>{true, false, false}));
}

// --- Track bar

class TrackBarTest : public testing::Test {
 protected:
  TrackBarTest() {
    bar.setBounds(10, 10, 217, 25);
    // The handler records the position after each change.
    bar.onChange = [this] { changes.push_back(bar.position()); };
  }
  QSlider& slider() { return *static_cast<QSlider*>(bar.widget()); }

  ui_test::Host host;
  ui::TrackBar bar{host};
  std::vector<int> changes;
};

TEST_F(TrackBarTest, IsAHorizontalBarWithATickBelowAtEveryStep) {
  EXPECT_EQ(slider().orientation(), Qt::Horizontal);
  EXPECT_EQ(slider().tickPosition(), QSlider::TicksBelow);
  EXPECT_EQ(slider().tickInterval(), 1);
  EXPECT_EQ(bar.min(), 0);
  EXPECT_EQ(bar.max(), 10);
  EXPECT_EQ(bar.position(), 0);
}

// The default position 0 lies below the new range, so `setRange` moves it to 1 and runs `onChange`
// once. In the steps, 99 clamps to 11 and counts as a change; 12 and 0 clamp to the current ends
// and do not.
TEST_F(TrackBarTest, SettingThePositionClampsAndRunsOnChangeOnlyOnAChange) {
  bar.setRange(1, 11);
  EXPECT_EQ(changes, (std::vector<int>{1}));  // the range moved the position in
  const struct {
    int set;
    int position;
    bool changed;
  } steps[] = {{5, 5, true},  {5, 5, false}, {99, 11, true}, {12, 11, false},
               {-3, 1, true}, {1, 1, false}, {0, 1, false}};
  for (const auto& step : steps) {
    changes.clear();
    bar.setPosition(step.set);
    EXPECT_EQ(bar.position(), step.position) << step.set;
    EXPECT_EQ(slider().value(), step.position) << step.set;
    EXPECT_EQ(changes, step.changed ? std::vector<int>{step.position} : std::vector<int>{})
        << step.set;
  }
}

// A range that still contains the position leaves it at 4 and runs nothing.
TEST_F(TrackBarTest, ARangeThatKeepsThePositionRunsNothing) {
  bar.setPosition(4);
  changes.clear();
  bar.setRange(1, 11);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(bar.position(), 4);
}

TEST_F(TrackBarTest, UserMovesRunOnChangeForEachChange) {
  bar.setRange(1, 11);
  changes.clear();
  slider().setFocus();
  QTest::keyClick(&slider(), Qt::Key_Right);
  QTest::keyClick(&slider(), Qt::Key_Right);
  QTest::keyClick(&slider(), Qt::Key_End);
  QTest::keyClick(&slider(), Qt::Key_Right);  // already at the end: no change
  // Right moves one step at a time, from 1 to 2 to 3, End jumps to 11, and the Right at the end is
  // ignored.
  EXPECT_EQ(changes, (std::vector<int>{2, 3, 11}));
  EXPECT_EQ(bar.position(), 11);
}

// --- Combo box

class ComboBoxTest : public testing::Test {
 protected:
  ComboBoxTest() {
    combo.setBounds(10, 10, 49, 27);
    // The handler records the text as it stands after each change.
    combo.onChange = [this] { changes.push_back(combo.text()); };
  }
  QComboBox& box() { return *static_cast<QComboBox*>(combo.widget()); }

  ui_test::Host host;
  ui::ComboBox combo{host};
  std::vector<QString> changes;
};

// Changing the list keeps the current text, so " 4" survives the second `setItems` call, and none
// of these code changes runs `onChange`.
TEST_F(ComboBoxTest, CodeSetsTextAndItemsWithoutRunningOnChange) {
  combo.setItems({QStringLiteral(" 8"), QStringLiteral(" 4")});
  combo.setText(QStringLiteral(" 8"));
  combo.setText(QStringLiteral(" 4"));
  combo.setItems({QStringLiteral(" 8"), QStringLiteral(" 4"), QStringLiteral(" 2")});
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(combo.text(), QStringLiteral(" 4"));
  EXPECT_TRUE(box().isEditable());
  EXPECT_EQ(box().count(), 3);
}

TEST_F(ComboBoxTest, AUserEditRunsOnChange) {
  combo.setText(QString());
  box().lineEdit()->setFocus();
  QTest::keyClicks(box().lineEdit(), QStringLiteral("12"));
  // Typing runs `onChange` once per keystroke, so "12" is reported as "1" and then "12".
  EXPECT_EQ(changes, (std::vector<QString>{QStringLiteral("1"), QStringLiteral("12")}));
  EXPECT_EQ(box().count(), 0);  // an edit adds no item
}

TEST_F(ComboBoxTest, AUserChoiceFromTheListRunsOnChange) {
  combo.setItems({QStringLiteral(" 8"), QStringLiteral(" 4")});
  combo.setText(QStringLiteral(" 8"));
  box().showPopup();
  QAbstractItemView* list = box().view();
  // The popup list must be on screen before the click can land on row 1, the " 4" item.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
  const QRect item = list->visualRect(list->model()->index(1, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
  EXPECT_EQ(changes, (std::vector<QString>{QStringLiteral(" 4")}));
  EXPECT_EQ(combo.text(), QStringLiteral(" 4"));
}

TEST_F(ComboBoxTest, ItemHeightSizesTheListRows) {
  combo.setItems({QStringLiteral(" 8"), QStringLiteral(" 4")});
  // The list rows take the height set here, 19 pixels, as their size hint.
  combo.setItemHeight(19);
  EXPECT_EQ(box().view()->sizeHintForRow(0), 19);
}

TEST(ChoiceHandlers, AThrowingHandlerIsShownAndTheControlStaysUsable) {
  ui_test::MessageRecorder messages;
  ui_test::Host host;
  ui::CheckBox box(host, QStringLiteral("x"));
  box.setBounds(0, 0, 100, 20);
  box.onClick = [] { throw std::runtime_error("handler failed"); };
  // Setting from code runs the throwing handler once, which shows the first message. The click
  // then unchecks the box and runs it again, which shows the second. The box still toggles even
  // though its handler failed.
  box.setChecked(true);
  clickIndicator(box);
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[1].text, QStringLiteral("handler failed"));
  EXPECT_FALSE(box.checked());
}

}  // namespace
