// The main window by keyboard: the first focus, Tab and Shift+Tab through the designed
// order with each radio group one stop, the arrow keys inside the groups, and keys that
// land on the window by accident.

#include <QApplication>
#include <functional>
#include <initializer_list>
#include <vector>

#include "tests/mainwindow/window_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Every test starts from a shown, active window. Focus and key events reach only the active
// window, so without this QApplication::focusWidget could be null and press would record a
// failure.
class Keyboard : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    showActive();
  }

  void showActive() {
    showWindow();
    window->widget()->activateWindow();
    // A fatal assertion in a void helper returns only from the helper. The test goes on, but it is
    // already marked failed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->widget()));
  }

  // A key pressed on whatever has the focus; what has it afterwards.
  static QWidget* press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    // The key goes to the current focus widget, and the focus is read again afterwards. Arrow keys
    // and Tab can move it, so the returned widget is the one the test compares. With no focus, a
    // failure is recorded and null is returned, so the caller's comparison fails too.
    QWidget* focused = QApplication::focusWidget();
    EXPECT_NE(focused, nullptr);
    if (focused) QTest::keyClick(focused, key, modifiers);
    return QApplication::focusWidget();
  }

  // The option controls and timers as the engine reads them.
  struct Options {
    // The enabled flags are included because the reaction and filter interlocks change them, not
    // only the checked states.
    bool press, release, tebure, tebureEnabled, hanasenai, hanasenaiEnabled, tremorFilterOn;
    bool timer1On;
    int timer1Ms;
    // The defaulted comparison checks all nine fields, so EXPECT_EQ catches a change in any one of
    // them.
    bool operator==(const Options&) const = default;
  };
  Options options() const {
    const TKoroSwitch& w = *window;
    // The braced list must follow the field declaration order, because aggregate initialisation
    // assigns by position.
    return {w.OshiteHannouRadioButton.checked(),
            w.HanasiteHannouRadioButton.checked(),
            w.TebureChkBox.checked(),
            w.TebureChkBox.enabled(),
            w.HanasenaiChkBox.checked(),
            w.HanasenaiChkBox.enabled(),
            w.SwitchState.TremorFilterOn,
            w.Timer1.enabled(),
            w.Timer1.interval()};
  }
};

TEST_F(Keyboard, TheFirstFocusIsTheCheckedReactionButton) {
  EXPECT_EQ(QApplication::focusWidget(), window->OshiteHannouRadioButton.widget());

  // The old window is destroyed first, and the new one is built from the rewritten settings. The
  // settings check the release reaction and leave both filter options off.
  window.reset();
  writeSettings(programFolder(),
                u"[反応]\r\n押して=0\r\n放して=1\r\n"
                u"[手ぶれ]\r\n使用する=0\r\n[放す]\r\n使用する=0\r\n"_s);
  window = std::make_unique<TKoroSwitch>(fake->services(), programFolder());
  showActive();
  ASSERT_TRUE(window->HanasiteHannouRadioButton.checked());
  EXPECT_EQ(QApplication::focusWidget(), window->HanasiteHannouRadioButton.widget());
}

TEST_F(Keyboard, SpaceOrEnterPressedByAccidentAtStartChangesNoOption) {
  const Options atStart = options();
  ASSERT_TRUE(atStart.press);
  // Space is pressed twice with Return between. After each key, focus must stay on the checked
  // press button and no option, enable state or timer may change.
  for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Space}) {
    EXPECT_EQ(press(key), window->OshiteHannouRadioButton.widget());
    EXPECT_EQ(options(), atStart);
  }
}

// state labels the failure trace. reach drives a freshly set-up window into that state. stops
// lists the expected Tab stops in forward order, starting from the checked reaction button.
struct TabCase {
  const char* state;
  std::function<void(TKoroSwitch&)> reach;
  std::function<std::vector<ui::Control*>(TKoroSwitch&)> stops;
};

TEST_F(Keyboard, TabAndShiftTabVisitTheDesignedOrderWithEachGroupOnce) {
  const TabCase cases[] = {
      {"at start: the bars, the event choices and Execute are disabled", [](TKoroSwitch&) {},
       [](TKoroSwitch& w) {
         return std::vector<ui::Control*>{&w.OshiteHannouRadioButton,
                                          &w.TebureChkBox,
                                          &w.HanasenaiChkBox,
                                          &w.EventSelect,
                                          &w.Button4,
                                          &w.Button1,
                                          &w.SW_Kazu};
       }},
      {"tremor filter and event option on, no event chosen",
       [](TKoroSwitch& w) {
         click(w.TebureChkBox);
         click(w.EventSelect);
       },
       [](TKoroSwitch& w) {
         return std::vector<ui::Control*>{&w.OshiteHannouRadioButton,
                                          &w.TebureBar,
                                          &w.TebureChkBox,
                                          &w.HanasenaiChkBox,
                                          &w.EventSelect,
                                          &w.Event_Tab,
                                          &w.JikkouBtn,
                                          &w.Button4,
                                          &w.Button1};
       }},
      {"hard-to-release and event option on, ENTER chosen",
       [](TKoroSwitch& w) {
         click(w.HanasenaiChkBox);
         click(w.EventSelect);
         click(w.Event_Enter);
       },
       [](TKoroSwitch& w) {
         return std::vector<ui::Control*>{&w.OshiteHannouRadioButton,
                                          &w.HanasenaiBar,
                                          &w.TebureChkBox,
                                          &w.HanasenaiChkBox,
                                          &w.EventSelect,
                                          &w.Event_Enter,
                                          &w.JikkouBtn,
                                          &w.Button4,
                                          &w.Button1};
       }},
      {"release reaction: both filter boxes disabled",
       [](TKoroSwitch& w) { click(w.HanasiteHannouRadioButton); },
       [](TKoroSwitch& w) {
         return std::vector<ui::Control*>{&w.HanasiteHannouRadioButton, &w.EventSelect, &w.Button4,
                                          &w.Button1, &w.SW_Kazu};
       }},
  };
  for (const TabCase& c : cases) {
    SCOPED_TRACE(c.state);
    // The fixture is set up only once per TEST_F, so each case tears it down and rebuilds it to
    // start from a new window.
    TearDown();
    SetUp();
    c.reach(*window);
    const Options reached = options();
    const std::vector<ui::Control*> stops = c.stops(*window);
    const std::size_t n = stops.size();

    stops[0]->widget()->setFocus(Qt::TabFocusReason);
    for (std::size_t i = 1; i <= n; ++i) {
      SCOPED_TRACE(i);
      // The modulo wraps the last Tab back to the first stop. For example, with n = 7, i = 7
      // expects stops[0] again.
      EXPECT_EQ(press(Qt::Key_Tab), stops[i % n]->widget());
    }
    for (std::size_t i = 1; i <= n; ++i) {
      SCOPED_TRACE(i);
      // Shift+Tab from stops[0] with i = 1 expects stops[n-1], so it wraps backwards. i = n lands
      // on stops[0] again.
      EXPECT_EQ(press(Qt::Key_Tab, Qt::ShiftModifier), stops[n - i]->widget());
    }
    // A full round trip in both directions must leave every option exactly as reach set it.
    EXPECT_EQ(options(), reached);
  }
}

TEST_F(Keyboard, ArrowsInTheReactionGroupCheckTheOtherButtonAndRunItsInterlocks) {
  TKoroSwitch& w = *window;
  click(w.TebureChkBox);
  w.TebureBar.setPosition(3);
  w.OshiteHannouRadioButton.widget()->setFocus(Qt::TabFocusReason);
  // With the tremor box checked and its bar moved to 3, the engine's timer reads 30 ms instead of
  // the initial 10.
  ASSERT_EQ(options(), (Options{true, false, true, true, false, true, true, true, 30}));

  // Release reaction clears and disables both filter boxes, turns the tremor filter off and puts
  // the timer back to 10. press_ re-enables the boxes but leaves them unchecked.
  const Options release{false, true, false, false, false, false, false, true, 10};
  const Options press_{true, false, false, true, false, true, false, true, 10};
  const struct {
    Qt::Key key;
    ui::RadioButton* to;
    Options then;
  } steps[] = {
      {Qt::Key_Up, &w.HanasiteHannouRadioButton, release},
      {Qt::Key_Down, &w.OshiteHannouRadioButton, press_},
      {Qt::Key_Right, &w.HanasiteHannouRadioButton, release},
      {Qt::Key_Left, &w.OshiteHannouRadioButton, press_},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(press(step.key), step.to->widget());
    EXPECT_EQ(options(), step.then);
    // The tremor bar stays disabled after every step, because the first switch to release cleared
    // the tremor box.
    EXPECT_FALSE(w.TebureBar.enabled());
  }
}

TEST_F(Keyboard, ArrowsInTheEventGroupChooseTheEventAndTabLeavesTheGroup) {
  TKoroSwitch& w = *window;
  click(w.EventSelect);
  ASSERT_EQ(QApplication::focusWidget(), w.EventSelect.widget());
  // Tab enters the event group on its first button without checking it, so no event is chosen yet.
  EXPECT_EQ(press(Qt::Key_Tab), w.Event_Tab.widget());
  EXPECT_FALSE(w.Event_Tab.checked());

  const struct {
    Qt::Key key;
    ui::RadioButton* to;
    int eventKey;
  } steps[] = {
      {Qt::Key_Right, &w.Event_Enter, 13}, {Qt::Key_Right, &w.Event_Space, 32},
      {Qt::Key_Down, &w.Event_LClick, 1},  {Qt::Key_Right, &w.Event_Tab, 9},
      {Qt::Key_Up, &w.Event_LClick, 1},    {Qt::Key_Left, &w.Event_Space, 32},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(press(step.key), step.to->widget());
    EXPECT_EQ(w.SwitchState.EventKey, step.eventKey);
    // Exactly one event button is checked, and it is the one the arrow moved to.
    for (ui::RadioButton* event : {&w.Event_Tab, &w.Event_Enter, &w.Event_Space, &w.Event_LClick})
      EXPECT_EQ(event->checked(), event == step.to);
  }
  EXPECT_EQ(press(Qt::Key_Tab), w.JikkouBtn.widget());
  // Shift+Tab comes back to the checked Event_Space, not to Event_Tab, because the group is a
  // single stop. The next Shift+Tab leaves the group.
  EXPECT_EQ(press(Qt::Key_Tab, Qt::ShiftModifier), w.Event_Space.widget());
  EXPECT_EQ(press(Qt::Key_Tab, Qt::ShiftModifier), w.EventSelect.widget());
}

// However the focus came, by the mouse too, every stop shows it.
TEST_F(Keyboard, EveryStopShowsItsFocusFrame) {
  TKoroSwitch& w = *window;
  click(w.TebureChkBox);
  click(w.EventSelect);
  for (ui::Control* stop : std::initializer_list<ui::Control*>{
           &w.OshiteHannouRadioButton, &w.TebureBar, &w.TebureChkBox, &w.HanasenaiChkBox,
           &w.EventSelect, &w.Event_Tab, &w.JikkouBtn, &w.Button4, &w.Button1}) {
    SCOPED_TRACE(stop->widget()->metaObject()->className());
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    // The keyboard-focus-change attribute is cleared so that any frame seen afterwards comes from
    // the focus itself and not from earlier Tab presses. processEvents lets the unfocused state
    // repaint before the grab.
    w.widget()->setAttribute(Qt::WA_KeyboardFocusChange, false);
    QCoreApplication::processEvents();
    const QImage plain = stop->widget()->grab().toImage();
    stop->widget()->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    ASSERT_TRUE(stop->widget()->hasFocus());
    // The grab taken after the mouse-reason focus must differ from the unfocused one.
    EXPECT_NE(stop->widget()->grab().toImage(), plain);
  }
}

}  // namespace
