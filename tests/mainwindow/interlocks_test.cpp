// The option controls, clicked by the user, keep each other and the engine's timers
// consistent.

#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <vector>

#include "tests/mainwindow/window_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The table tests call TearDown and then SetUp on each row, so every row starts from a freshly
// shown window in the start state.
class Interlocks : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    showWindow();
  }

  // A user's move of a track bar by one step to the right, with the keyboard.
  static void stepRight(ui::TrackBar& bar, int steps) {
    // Each Right key moves the bar one position. The tests start both bars at 1, so 2 steps reach
    // 3 and 5 steps reach 6.
    for (int i = 0; i < steps; ++i) QTest::keyClick(bar.widget(), Qt::Key_Right);
  }

  // The user types over the switch count.
  void typeSwitchCount(const QString& text) {
    // SW_Kazu's widget must be an editable QComboBox; the asserts stop the test when it has no
    // line edit.
    auto* combo = qobject_cast<QComboBox*>(window->SW_Kazu.widget());
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(combo->lineEdit(), nullptr);
    // Selecting all and deleting first makes the typed text replace the count instead of being
    // added to it.
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(combo->lineEdit(), text);
    ASSERT_EQ(window->SW_Kazu.text(), text);
  }
};

// One reachable option state, as the user reaches it from the start state.
struct OptionRow {
  // The name is also how the release row is found in the checks at the end of the loop.
  const char* name;
  std::function<void(TKoroSwitch&)> reach;
  bool timer1On;
  // The tremor bar sets Timer1 at 10 ms per position, so position 3 gives 30 ms and position 5
  // gives 50 ms.
  int timer1Ms;
  bool timer2On;
  bool tremorFilterOn;
  // The three tremor flags in order: box checked, box enabled, bar enabled; the hard-to-release
  // flags follow the same order.
  bool tebureChecked, tebureEnabled, tebureBarEnabled;
  bool hanasenaiChecked, hanasenaiEnabled, hanasenaiBarEnabled;
  // One flag covers both Label2 and Label3.
  bool labelsEnabled;
};

TEST_F(Interlocks, EachReachableStateSetsTimersFlagsAndEnabledStates) {
  // Rows read in field order. Press alone runs Timer1 at 10 ms. The tremor filter at position 3
  // runs it at 30 ms. Hard-to-release stops Timer1 and starts Timer2. Release runs Timer1 at 10 ms
  // and disables every filter control and both labels.
  const OptionRow table[] = {
      {"press, no filter", [](TKoroSwitch& w) { click(w.OshiteHannouRadioButton); }, true, 10,
       false, false, false, true, false, false, true, false, true},
      {"press, tremor filter at position 3",
       [](TKoroSwitch& w) {
         click(w.TebureChkBox);
         stepRight(w.TebureBar, 2);
       },
       true, 30, false, true, true, true, true, false, true, false, true},
      {"press, hard-to-release", [](TKoroSwitch& w) { click(w.HanasenaiChkBox); }, false, 10, true,
       false, false, true, false, true, true, true, true},
      {"release", [](TKoroSwitch& w) { click(w.HanasiteHannouRadioButton); }, true, 10, false,
       false, false, false, false, false, false, false, false},
  };
  for (const OptionRow& row : table) {
    SCOPED_TRACE(row.name);
    TearDown();
    SetUp();
    TKoroSwitch& w = *window;
    row.reach(w);
    EXPECT_EQ(w.Timer1.enabled(), row.timer1On);
    EXPECT_EQ(w.Timer1.interval(), row.timer1Ms);
    EXPECT_EQ(w.Timer2.enabled(), row.timer2On);
    // Timer2 keeps 100 ms in every state, whether or not it runs.
    EXPECT_EQ(w.Timer2.interval(), 100);
    EXPECT_EQ(w.SwitchState.TremorFilterOn, row.tremorFilterOn);
    EXPECT_EQ(w.TebureChkBox.checked(), row.tebureChecked);
    EXPECT_EQ(w.TebureChkBox.enabled(), row.tebureEnabled);
    EXPECT_EQ(w.TebureBar.enabled(), row.tebureBarEnabled);
    EXPECT_EQ(w.HanasenaiChkBox.checked(), row.hanasenaiChecked);
    EXPECT_EQ(w.HanasenaiChkBox.enabled(), row.hanasenaiEnabled);
    EXPECT_EQ(w.HanasenaiBar.enabled(), row.hanasenaiBarEnabled);
    EXPECT_EQ(w.Label2.enabled(), row.labelsEnabled);
    EXPECT_EQ(w.Label3.enabled(), row.labelsEnabled);
    // Only the release row has the release button checked; every other row keeps press.
    const bool release = std::string(row.name) == "release";
    EXPECT_EQ(w.OshiteHannouRadioButton.checked(), !release);
    EXPECT_EQ(w.HanasiteHannouRadioButton.checked(), release);
  }
}

TEST_F(Interlocks, HardToReleaseCheckedWhileTheTremorFilterIsOn) {
  TKoroSwitch& w = *window;
  click(w.TebureChkBox);
  // The bar goes from 1 to 5, which gives 50 ms.
  stepRight(w.TebureBar, 4);
  ASSERT_EQ(w.Timer1.interval(), 50);

  // Checking hard-to-release clears the tremor filter, puts the interval back to 10 ms, stops
  // Timer1 and starts Timer2, while press stays chosen.
  click(w.HanasenaiChkBox);

  EXPECT_FALSE(w.TebureChkBox.checked());
  EXPECT_FALSE(w.TebureBar.enabled());
  EXPECT_FALSE(w.SwitchState.TremorFilterOn);
  EXPECT_EQ(w.Timer1.interval(), 10);
  EXPECT_FALSE(w.Timer1.enabled());
  EXPECT_TRUE(w.Timer2.enabled());
  EXPECT_TRUE(w.HanasenaiChkBox.checked());
  EXPECT_TRUE(w.OshiteHannouRadioButton.checked());
}

TEST_F(Interlocks, TremorFilterCheckedWhileHardToReleaseIsOn) {
  TKoroSwitch& w = *window;
  // The position is stored while the bar is disabled. Checking the filter later derives the
  // interval from it, so 4 gives the 40 ms expected below.
  w.TebureBar.setPosition(4);  // as a settings load would, while the bar is disabled
  click(w.HanasenaiChkBox);
  // HoldPhase is set by hand, so the test can see that checking the tremor box clears it.
  w.SwitchState.HoldPhase = true;

  click(w.TebureChkBox);

  EXPECT_TRUE(w.TebureChkBox.checked());
  EXPECT_TRUE(w.SwitchState.TremorFilterOn);
  EXPECT_FALSE(w.HanasenaiChkBox.checked());
  EXPECT_FALSE(w.HanasenaiBar.enabled());
  EXPECT_FALSE(w.SwitchState.HoldPhase);
  EXPECT_FALSE(w.Timer2.enabled());
  EXPECT_TRUE(w.Timer1.enabled());
  EXPECT_EQ(w.Timer1.interval(), 40);
}

TEST_F(Interlocks, ReleaseChosenWhileHardToReleaseIsOn) {
  TKoroSwitch& w = *window;
  click(w.HanasenaiChkBox);
  ASSERT_TRUE(w.Timer2.enabled());

  // Release clears and disables both filter boxes, stops Timer2 and restarts Timer1 at 10 ms.
  click(w.HanasiteHannouRadioButton);

  EXPECT_FALSE(w.Timer2.enabled());
  EXPECT_TRUE(w.Timer1.enabled());
  EXPECT_EQ(w.Timer1.interval(), 10);
  for (ui::CheckBox* box : {&w.TebureChkBox, &w.HanasenaiChkBox}) {
    EXPECT_FALSE(box->checked());
    EXPECT_FALSE(box->enabled());
  }
  EXPECT_FALSE(w.HanasenaiBar.enabled());
  EXPECT_FALSE(w.OshiteHannouRadioButton.checked());
}

TEST_F(Interlocks, PressChosenAgainAfterReleaseEnablesTheFilters) {
  TKoroSwitch& w = *window;
  click(w.HanasiteHannouRadioButton);
  // Choosing press again re-enables the boxes and labels but leaves both boxes unchecked.
  click(w.OshiteHannouRadioButton);
  for (ui::Control* c : std::initializer_list<ui::Control*>{&w.TebureChkBox, &w.HanasenaiChkBox,
                                                            &w.Label2, &w.Label3})
    EXPECT_TRUE(c->enabled());
  EXPECT_FALSE(w.TebureChkBox.checked());
  EXPECT_FALSE(w.HanasenaiChkBox.checked());
  EXPECT_TRUE(w.Timer1.enabled());
  EXPECT_EQ(w.Timer1.interval(), 10);
}

// After the hard-to-release cycle has seen a press, leaving the mode by its own box
// keeps the slow interval that cycle set last, until another handler sets it.
struct SlowIntervalCase {
  const char* name;
  // How long the controller reports the switch as pressed before it reports release.
  std::int64_t heldForMs;
  // The Timer1 interval the hard-to-release cycle leaves after that hold, with the bar at position
  // 3.
  int timer1Ms;
};

TEST_F(Interlocks, HardToReleaseUncheckedAfterTimer2SawAPressKeepsTheSlowInterval) {
  const SlowIntervalCase cases[] = {
      {"lit phase", 150, 700},
      {"waiting phase at position 3", 950, 3000},
  };
  for (const SlowIntervalCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    TKoroSwitch& w = *window;
    click(w.HanasenaiChkBox);
    stepRight(w.HanasenaiBar, 2);
    // A script of 1 reports a pressed switch; advancing the clock lets the cycle run for the row's
    // time, and the script of 0 then releases it.
    fake->controller.setScript(fakes::always(1));
    clock.advance(c.heldForMs);
    fake->controller.setScript(fakes::always(0));
    ASSERT_EQ(w.Timer1.interval(), c.timer1Ms);

    // Unchecking hard-to-release stops Timer2 and restarts Timer1, but it keeps the slow interval:
    // 700 ms or 3000 ms by row.
    click(w.HanasenaiChkBox);

    EXPECT_FALSE(w.Timer2.enabled());
    EXPECT_TRUE(w.Timer1.enabled());
    EXPECT_EQ(w.Timer1.interval(), c.timer1Ms);
    EXPECT_FALSE(w.SwitchState.HoldPhase);

    // The tremor box sets the interval again.
    click(w.TebureChkBox);
    EXPECT_EQ(w.Timer1.interval(), 10);
    click(w.TebureChkBox);
    EXPECT_EQ(w.Timer1.interval(), 10);
  }
}

TEST_F(Interlocks, CheckingWhatIsAlreadyCheckedRunsNoHandler) {
  TKoroSwitch& w = *window;
  click(w.TebureChkBox);
  // The interval is set to 70 ms by hand; setChecked on a box that is already checked must leave
  // it at 70.
  w.Timer1.setInterval(70);
  w.TebureChkBox.setChecked(true);
  EXPECT_EQ(w.Timer1.interval(), 70);

  w.Timer1.setEnabled(false);
  // Press is already checked, so neither setChecked nor a click re-enables the stopped Timer1 or
  // resets its interval.
  w.OshiteHannouRadioButton.setChecked(true);
  click(w.OshiteHannouRadioButton);
  EXPECT_FALSE(w.Timer1.enabled());
  EXPECT_EQ(w.Timer1.interval(), 70);
}

TEST_F(Interlocks, TremorBarSetFromCodeWhileTheFilterIsOffChangesThePollInterval) {
  TKoroSwitch& w = *window;
  ASSERT_FALSE(w.TebureChkBox.checked());
  // Even with the filter off, moving the bar from code sets the interval: 5 gives 50 ms.
  w.TebureBar.setPosition(5);
  EXPECT_EQ(w.Timer1.interval(), 50);
  EXPECT_FALSE(w.SwitchState.TremorFilterOn);

  // Clamped to the bar's range.
  w.TebureBar.setPosition(40);
  EXPECT_EQ(w.Timer1.interval(), 110);

  // Until the next handler sets 10 ms.
  click(w.TebureChkBox);
  // Checking the box takes the interval from the bar, which is still at 11, so it stays 110 ms.
  // Unchecking then sets 10 ms.
  EXPECT_EQ(w.Timer1.interval(), 110);
  click(w.TebureChkBox);
  EXPECT_EQ(w.Timer1.interval(), 10);
}

TEST_F(Interlocks, HardToReleaseBarChangesNothingByItself) {
  TKoroSwitch& w = *window;
  click(w.HanasenaiChkBox);
  stepRight(w.HanasenaiBar, 5);
  // Five steps from 1 reach 6, and neither timer changes.
  EXPECT_EQ(w.HanasenaiBar.position(), 6);
  EXPECT_FALSE(w.Timer1.enabled());
  EXPECT_EQ(w.Timer1.interval(), 10);
  EXPECT_TRUE(w.Timer2.enabled());
  EXPECT_EQ(w.Timer2.interval(), 100);
}

// A switch test's hold: the user's clicks and keys change no option, each option control
// tells a screen reader why it is off, and of two holds only the last one's end lets go.
TEST_F(Interlocks, AHeldWindowRefusesTheUsersOptionsAndSaysWhy) {
  TKoroSwitch& w = *window;
  // The tremor box is checked first, so the saved enabled states include an enabled tremor bar.
  click(w.TebureChkBox);
  const std::vector<ui::Control*> options{&w.OshiteHannouRadioButton,
                                          &w.HanasiteHannouRadioButton,
                                          &w.TebureChkBox,
                                          &w.TebureBar,
                                          &w.HanasenaiChkBox,
                                          &w.HanasenaiBar,
                                          &w.EventSelect,
                                          &w.Event_Tab,
                                          &w.Event_Enter,
                                          &w.Event_Space,
                                          &w.Event_LClick,
                                          &w.JikkouBtn,
                                          &w.SW_Kazu};
  std::vector<bool> enabled;
  std::vector<QString> descriptions;
  for (ui::Control* c : options) {
    enabled.push_back(c->enabled());
    descriptions.push_back(c->widget()->accessibleDescription());
  }
  const engine::ReactionSettings before = w.reactionSettings();

  // Two holds overlap; resetting each returned object ends that hold.
  auto first = w.holdReading();
  auto second = w.holdReading();
  // Each of these user actions must be refused: the settings stay equal to the snapshot and
  // EventSelect stays unchecked.
  click(w.HanasiteHannouRadioButton);
  click(w.HanasenaiChkBox);
  click(w.TebureChkBox);
  stepRight(w.TebureBar, 3);
  click(w.EventSelect);
  EXPECT_EQ(w.reactionSettings(), before);
  EXPECT_FALSE(w.EventSelect.checked());
  // With only the first hold ended, the second still disables every option widget and keeps the
  // note added to each description. Each description must still start with the original text.
  first.reset();
  for (std::size_t i = 0; i < options.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(options[i]->widget()->isEnabled());
    const QString description = options[i]->widget()->accessibleDescription();
    EXPECT_TRUE(description.startsWith(descriptions[i])) << description.toStdString();
    EXPECT_TRUE(description.contains(u"テストをしている間は変更できません"_s))
        << description.toStdString();
  }
  EXPECT_TRUE(w.Timer1.held());

  // Ending the last hold restores each control's saved enabled state and description exactly and
  // frees both timers.
  second.reset();
  EXPECT_FALSE(w.Timer1.held());
  EXPECT_FALSE(w.Timer2.held());
  for (std::size_t i = 0; i < options.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(options[i]->enabled(), enabled[i]);
    EXPECT_EQ(options[i]->widget()->accessibleDescription(), descriptions[i]);
  }
  // The user's clicks take effect again once no hold remains.
  click(w.HanasenaiChkBox);
  EXPECT_TRUE(w.HanasenaiChkBox.checked());
}

// Options set by another part of the program during a hold: the handlers keep the option
// controls consistent beneath it, shown once it lets go.
TEST_F(Interlocks, OptionsAppliedDuringAHoldAreShownAsTheirHandlersLeftThem) {
  TKoroSwitch& w = *window;
  auto hold = w.holdReading();
  // A default ReactionSettings with only the reaction changed to release.
  engine::ReactionSettings release;
  release.reaction = engine::ReactionSettings::Reaction::OnRelease;
  w.applySettings(release);
  // During the hold the widget stays disabled whatever the handlers set; the handlers' own enabled
  // states show only after the hold ends.
  EXPECT_FALSE(w.TebureChkBox.widget()->isEnabled());
  engine::ReactionSettings tremor;
  tremor.tremorFilter = true;
  tremor.tremorPosition = 3;
  // The tremor settings replace release; once the hold ends, both boxes and the tremor bar are
  // enabled and Timer1 runs at 30 ms from position 3.
  w.applySettings(tremor);
  EXPECT_FALSE(w.TebureBar.widget()->isEnabled());
  hold.reset();
  EXPECT_EQ(w.reactionSettings(), tremor);
  EXPECT_TRUE(w.TebureChkBox.enabled());
  EXPECT_TRUE(w.HanasenaiChkBox.enabled());
  EXPECT_TRUE(w.TebureBar.enabled());
  EXPECT_FALSE(w.HanasenaiBar.enabled());
  EXPECT_TRUE(w.Timer1.enabled());
  EXPECT_EQ(w.Timer1.interval(), 30);
}

struct EventOptionCase {
  // The count text as the user types it, leading space included, and the window height it gives.
  QString count;
  int countHeight;
};

TEST_F(Interlocks, EventOptionOnAndOffWithTheSwitchCount) {
  const EventOptionCase cases[] = {{u" 4"_s, 324}, {u" 8"_s, 476}};
  for (const EventOptionCase& c : cases) {
    SCOPED_TRACE(c.count.toStdString());
    TearDown();
    SetUp();
    TKoroSwitch& w = *window;
    typeSwitchCount(c.count);
    EXPECT_EQ(w.height(), c.countHeight);

    // Turning the event option on sets the height to 172 whatever the count. It enables the
    // choices and Execute and disables the count box.
    click(w.EventSelect);
    EXPECT_EQ(w.height(), 172);
    for (ui::Control* on : std::initializer_list<ui::Control*>{
             &w.Event_Tab, &w.Event_Enter, &w.Event_Space, &w.Event_LClick, &w.JikkouBtn})
      EXPECT_TRUE(on->enabled());
    EXPECT_FALSE(w.SW_Kazu.enabled());

    // Turning the option off restores the height for the current count and leaves the width at
    // 846.
    click(w.EventSelect);
    EXPECT_EQ(w.height(), c.countHeight);
    for (ui::Control* off : std::initializer_list<ui::Control*>{
             &w.Event_Tab, &w.Event_Enter, &w.Event_Space, &w.Event_LClick, &w.JikkouBtn})
      EXPECT_FALSE(off->enabled());
    EXPECT_TRUE(w.SW_Kazu.enabled());
    EXPECT_EQ(w.clientWidth(), 846);
  }
}

TEST_F(Interlocks, SwitchCountChosenFromTheListSetsTheHeight) {
  auto* combo = qobject_cast<QComboBox*>(window->SW_Kazu.widget());
  ASSERT_NE(combo, nullptr);
  // Keyboard moves through the list run the change handler, so the height follows each count: 324
  // for 4 and 476 for 8.
  QTest::keyClick(combo, Qt::Key_Down);
  ASSERT_EQ(window->SW_Kazu.text(), u" 4"_s);
  EXPECT_EQ(window->height(), 324);
  QTest::keyClick(combo, Qt::Key_Up);
  ASSERT_EQ(window->SW_Kazu.text(), u" 8"_s);
  EXPECT_EQ(window->height(), 476);
}

TEST_F(Interlocks, SwitchCountSetFromCodeRunsNothing) {
  const int before = window->height();
  // setText from code leaves the height alone; only a direct call to SW_KazuChange applies 324.
  window->SW_Kazu.setText(u" 4"_s);
  EXPECT_EQ(window->height(), before);
  window->SW_KazuChange();
  EXPECT_EQ(window->height(), 324);
}

}  // namespace
