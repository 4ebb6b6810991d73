// Choosing the event, Execute and the end of event mode, on the real window.

#include "tests/mainwindow/window_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class EventMode : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    showWindow();
    // Clicking EventSelect turns the event option on, which enables the four event choices and the
    // Execute button (JikkouBtn); every test here starts from that state.
    click(window->EventSelect);
  }
};

TEST_F(EventMode, EachEventButtonSetsItsKeyWhenItBecomesChecked) {
  TKoroSwitch& w = *window;
  struct Choice {
    ui::RadioButton* button;
    int key;
  };
  // Tab appears twice, so the last step goes from LClick back to a button that was checked before.
  // Each step must move the key to the new button's value.
  const Choice choices[] = {{&w.Event_Tab, 9},
                            {&w.Event_Enter, 13},
                            {&w.Event_Space, 32},
                            {&w.Event_LClick, 1},
                            {&w.Event_Tab, 9}};
  for (const Choice& c : choices) {
    click(*c.button);
    EXPECT_TRUE(c.button->checked());
    EXPECT_EQ(w.SwitchState.EventKey, c.key);
    int checked = 0;
    // Each bool adds 0 or 1, so a count of exactly 1 shows that the four buttons act as one
    // exclusive group.
    for (ui::RadioButton* b : {&w.Event_Tab, &w.Event_Enter, &w.Event_Space, &w.Event_LClick})
      checked += b->checked();
    EXPECT_EQ(checked, 1);
  }
  // The reaction buttons are a group of their own.
  EXPECT_TRUE(w.OshiteHannouRadioButton.checked());
}

TEST_F(EventMode, KeyChangesOnlyWhenAButtonBecomesChecked) {
  TKoroSwitch& w = *window;
  click(w.Event_Space);
  // With the key zeroed by hand, a second click on the already checked Space button must leave it
  // at 0 rather than 32. This shows that the handler runs only on a change to checked.
  w.SwitchState.EventKey = 0;
  click(w.Event_Space);
  EXPECT_EQ(w.SwitchState.EventKey, 0);
  // Unchecking a button runs nothing.
  w.Event_Space.setChecked(false);
  EXPECT_EQ(w.SwitchState.EventKey, 0);
  // setChecked from code still runs the handler when Enter goes from unchecked to checked, so the
  // key becomes 13.
  w.Event_Enter.setChecked(true);
  EXPECT_EQ(w.SwitchState.EventKey, 13);
}

TEST_F(EventMode, ExecuteWithNothingChosenOnlyAsksForAChoice) {
  TKoroSwitch& w = *window;
  // No event button is checked after the fixture, so Execute only shows its one message. It
  // changes no state and calls nothing on the injector.
  click(w.JikkouBtn);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, u"機能を割り当ててください。"_s);
  EXPECT_EQ(messages.shown[0].caption, ui::app().title());
  EXPECT_FALSE(w.SwitchState.EventMode);
  EXPECT_FALSE(w.SoundChkBox.checked());
  EXPECT_FALSE(w.minimized());
  EXPECT_TRUE(fake->injector.calls().empty());
}

TEST_F(EventMode, ExecuteWhereNoInputCanBeSentSaysWhyAndStaysOut) {
  TKoroSwitch& w = *window;
  struct Refusal {
    platform::Readiness readiness;
    QString message;
  };
  const Refusal refusals[] = {
      {platform::Readiness::NoSyntheticInput,
       u"このデスクトップではキー入力やクリックを他のプログラムに送ることができません。"_s},
      {platform::Readiness::NoVirtualDeviceAccess,
       u"仮想入力デバイス（/dev/uinput）を使う権限がありません。\n\n"
       u"キー入力やクリックを送るには、このプログラムのパッケージを入れるか、"
       u"udev ルール 70-pochiponsw-uinput.rules を /etc/udev/rules.d/ に置いて、"
       u"コンピューターを再起動してください。"_s},
  };
  // A choice is made first, so each refusal comes from the injector's readiness and not from the
  // empty choice.
  click(w.Event_Tab);
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(static_cast<int>(refusal.readiness));
    // The messages are cleared on each row, so a size of 1 counts only this row's Execute.
    messages.shown.clear();
    fake->injector.setReadiness(refusal.readiness);
    click(w.JikkouBtn);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, refusal.message);
    EXPECT_EQ(messages.shown[0].caption, ui::app().title());
    EXPECT_FALSE(w.SwitchState.EventMode);
    EXPECT_FALSE(w.SoundChkBox.checked());
    EXPECT_FALSE(w.minimized());
  }
  // Once the device can be made, Execute goes ahead.
  messages.shown.clear();
  // After both refusals, Ready lets the same click enter event mode with no message, so a refusal
  // leaves nothing behind that blocks a later Execute.
  fake->injector.setReadiness(platform::Readiness::Ready);
  click(w.JikkouBtn);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(w.SwitchState.EventMode);
}

TEST_F(EventMode, ExecuteEntersEventModeWithTheSoundAndMinimisesTheWindow) {
  TKoroSwitch& w = *window;
  click(w.Event_Enter);
  click(w.JikkouBtn);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(w.SwitchState.EventMode);
  EXPECT_TRUE(w.SoundChkBox.checked());
  // The sound box is checked but hidden while event mode lasts.
  EXPECT_FALSE(w.SoundChkBox.visible());
  EXPECT_TRUE(w.minimized());
  // begun() shows that the injector was started, while the empty call list shows that nothing was
  // sent yet.
  EXPECT_TRUE(fake->injector.begun());
  // Nothing is sent to any other program by Execute itself.
  EXPECT_TRUE(fake->injector.calls().empty());
}

TEST_F(EventMode, EscapePressesExecuteOnlyWhileItIsEnabled) {
  TKoroSwitch& w = *window;
  click(w.Event_Tab);
  // A second click turns the event option off, which disables Execute, so Escape must do nothing.
  click(w.EventSelect);
  ASSERT_FALSE(w.JikkouBtn.enabled());
  QTest::keyClick(w.widget()->window(), Qt::Key_Escape);
  EXPECT_FALSE(w.SwitchState.EventMode);

  // A third click turns the option back on, and Escape now acts as Execute.
  click(w.EventSelect);
  ASSERT_TRUE(w.JikkouBtn.enabled());
  QTest::keyClick(w.widget()->window(), Qt::Key_Escape);
  EXPECT_TRUE(w.SwitchState.EventMode);
  EXPECT_TRUE(w.minimized());
}

TEST_F(EventMode, EndOfEventModeKeepsTheChoices) {
  TKoroSwitch& w = *window;
  click(w.Event_LClick);
  click(w.JikkouBtn);
  ASSERT_TRUE(w.SwitchState.EventMode);

  ASSERT_TRUE(fake->injector.begun());

  // Calling FormPaint directly stands in for the window being exposed again, which ends event
  // mode.
  w.FormPaint();

  EXPECT_FALSE(w.SwitchState.EventMode);
  EXPECT_FALSE(w.SoundChkBox.checked());
  EXPECT_FALSE(fake->injector.begun()) << "the injector was left ready after event mode";
  // The key (1 from LClick) and both checked buttons survive, so no new choice is needed before
  // the next Execute.
  EXPECT_EQ(w.SwitchState.EventKey, 1);
  EXPECT_TRUE(w.Event_LClick.checked());
  EXPECT_TRUE(w.EventSelect.checked());
  EXPECT_TRUE(w.JikkouBtn.enabled());

  // Execute can be pressed again at once.
  click(w.JikkouBtn);
  EXPECT_TRUE(w.SwitchState.EventMode);
  EXPECT_TRUE(w.SoundChkBox.checked());
  EXPECT_TRUE(fake->injector.begun());
}

TEST_F(EventMode, FirstExposureClearsASoundBoxLeftChecked) {
  TKoroSwitch& w = *window;
  w.SoundChkBox.setChecked(true);
  // Event mode and the sound box are set by hand without Execute, so FormPaint alone must clear
  // both.
  w.SwitchState.EventMode = true;
  w.FormPaint();
  EXPECT_FALSE(w.SoundChkBox.checked());
  EXPECT_FALSE(w.SwitchState.EventMode);
}

TEST_F(EventMode, RepaintsOfChildControlsDoNotEndEventMode) {
  TKoroSwitch& w = *window;
  // Pending paints from showing the window are flushed first, so they cannot land after event mode
  // is set.
  QApplication::processEvents();
  // Event mode as Execute leaves it, on a window that stays on the screen.
  w.SwitchState.EventMode = true;
  // Changing the panel's colour and repainting the button and the panel delivers paint events to
  // child controls only. Those must not count as the form's exposure.
  w.Panel3.setColor(QColor(0, 255, 255));
  w.JikkouBtn.widget()->repaint();
  w.Panel3.widget()->repaint();
  QApplication::processEvents();
  EXPECT_TRUE(w.SwitchState.EventMode);
}

}  // namespace
