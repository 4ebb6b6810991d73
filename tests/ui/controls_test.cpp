/*
 * Drives the ui control wrappers inside a live Qt host window and checks what reaches their
 * handlers, how they paint, and what they keep as their own state. Each test builds a
 * ui_test::Host, places controls in it with setBounds, then feeds them Qt events through QTest or
 * sendMouse. It then inspects handler calls, widget properties, or pixels grabbed from the
 * widgets. Tests that use window-level input, keys, focus or screen grabs first wait until the
 * window is exposed or active, because Qt does not deliver or draw those before then. The
 * screen-cursor test works on the application-wide override cursor.
 */
#include "ui/controls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "test_host.h"
#include "tests/support/message_recorder.h"
#include "ui/choice_controls.h"
#include "ui/screen_cursor.h"

namespace {

// Builds the event by hand and sends it synchronously, so a test can choose the event type (such
// as a double click) and the held buttons separately from the button that changed. The global
// position is mapped from the widget so both coordinates agree.
void sendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at,
               Qt::MouseButtons held, Qt::KeyboardModifiers keys = {}) {
  QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, keys);
  QCoreApplication::sendEvent(widget, &event);
}

// Records one onMouseDown call: the button, two of its ShiftState flags and the point. The
// defaulted == lets whole recorded sequences be compared in a single EXPECT_EQ.
struct MouseDown {
  ui::MouseButton button;
  bool right, doubleClick;
  int x, y;
  bool operator==(const MouseDown&) const = default;
};

// --- Mouse events shared by every control

class MouseEventsTest : public testing::Test {
 protected:
  // The label sits at 20,20 in the host and is 100 pixels wide. The handlers only count clicks and
  // double clicks and append every mouse down, in order, to downs.
  MouseEventsTest() {
    label.setBounds(20, 20, 100, 20);
    label.onClick = [this] { ++clicks; };
    label.onDblClick = [this] { ++doubleClicks; };
    label.onMouseDown = [this](ui::MouseButton button, ui::ShiftState shift, int x, int y) {
      downs.push_back({button, shift.right, shift.doubleClick, x, y});
    };
  }
  ui_test::Host host;
  ui::Label label{host, QStringLiteral("「ころりんパッド。」")};
  int clicks = 0, doubleClicks = 0;
  std::vector<MouseDown> downs;
};

// mouseClick sends a press and a release at the same point, so one down at the label's own
// coordinates (5,6) must come first, followed by exactly one click.
TEST_F(MouseEventsTest, ALeftClickRunsMouseDownThenOnClick) {
  QTest::mouseClick(label.widget(), Qt::LeftButton, {}, QPoint(5, 6));
  EXPECT_EQ(downs, (std::vector<MouseDown>{{ui::MouseButton::Left, false, false, 5, 6}}));
  EXPECT_EQ(clicks, 1);
}

// A right press and release still report a mouse down, with the right flag set, but they must not
// count as a click.
TEST_F(MouseEventsTest, ARightPressHasTheRightButtonInItsShiftStateAndIsNoClick) {
  QTest::mouseClick(label.widget(), Qt::RightButton, {}, QPoint(7, 8));
  EXPECT_EQ(downs, (std::vector<MouseDown>{{ui::MouseButton::Right, true, false, 7, 8}}));
  EXPECT_EQ(clicks, 0);
}

// x = 150 lies past the label's 100-pixel width, so this press and release pair starts inside the
// control and ends outside it.
TEST_F(MouseEventsTest, AReleaseOutsideTheControlIsNoClick) {
  QTest::mousePress(label.widget(), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(label.widget(), Qt::LeftButton, {}, QPoint(150, 5));
  EXPECT_EQ(clicks, 0);
}

// Sends the four events Qt delivers for a real double click. The first press and release give a
// plain down and a click. The double-click event gives onDblClick and a second down with
// doubleClick set. The final release adds nothing.
TEST_F(MouseEventsTest, ADoubleClickRunsOnDblClickThenAMouseDownMarkedDouble) {
  QWidget* w = label.widget();
  sendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton, {3, 4}, Qt::LeftButton);
  sendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, {3, 4}, {});
  sendMouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton, {3, 4}, Qt::LeftButton);
  sendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, {3, 4}, {});
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_EQ(clicks, 1);  // the release after the double click is no second click
  EXPECT_EQ(downs, (std::vector<MouseDown>{{ui::MouseButton::Left, false, false, 3, 4},
                                           {ui::MouseButton::Left, false, true, 3, 4}}));
}

TEST_F(MouseEventsTest, MovesReportKeysAndHeldButtonsAndStayWithTheControlUnderThePointer) {
  std::vector<ui::ShiftState> onLabel;
  int onHost = 0;
  label.onMouseMove = [&](ui::ShiftState shift, int, int) { onLabel.push_back(shift); };
  host.onMouseMove = [&](ui::ShiftState, int, int) { ++onHost; };
  // Without mouse tracking Qt would send moves only while a button is held, and the move below
  // would then depend on the held-button set.
  EXPECT_TRUE(label.widget()->hasMouseTracking());

  // As with real moves, the event's own button is NoButton, while both buttons and Shift+Ctrl are
  // held. All four must show up in the ShiftState, and nothing else may.
  sendMouse(label.widget(), QEvent::MouseMove, Qt::NoButton, {2, 2},
            Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
  ASSERT_EQ(onLabel.size(), 1u);
  const ui::ShiftState shift = onLabel[0];
  EXPECT_TRUE(shift.shift && shift.ctrl && shift.left && shift.right);
  EXPECT_FALSE(shift.alt || shift.middle || shift.doubleClick);
  EXPECT_EQ(onHost, 0);  // the label took it; the window under it saw nothing

  // 300,200 lies outside the label's 100 by 20 box, so this move belongs to the host alone.
  sendMouse(host.widget(), QEvent::MouseMove, Qt::NoButton, {300, 200}, {});
  EXPECT_EQ(onHost, 1);
}

// Over a disabled control the mouse goes to its parent, at the parent's coordinates, as
// if the control were not there; an enabled one keeps it.
TEST(DisabledControls, HandTheirMouseInputToTheirParent) {
  // The button sits at 20,10 inside a panel placed at 200,20, so it covers window points 220–300
  // across and 30–60 down.
  ui_test::Host host;
  ui::Panel panel(host);
  panel.setBounds(200, 20, 180, 100);
  ui::Button button(panel, QStringLiteral("実行"));
  button.setBounds(20, 10, 80, 30);
  ui::CheckBox box(host, QStringLiteral("手ぶれ対策"));
  box.setBounds(10, 10, 150, 20);
  ui::RadioButton radio(host, QStringLiteral("TAB"));
  radio.setBounds(10, 40, 100, 20);
  ui::TrackBar bar(host);
  bar.setBounds(10, 70, 150, 25);
  // The moves below go through the window handle, which needs a shown platform window.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(host.widget()));

  std::vector<std::string> moves;
  // Each handler writes "who x,y" into the shared list, so a test can see both which control got
  // the move and in whose coordinates.
  const auto note = [&](const char* who) {
    return [&moves, who](ui::ShiftState, int x, int y) {
      moves.push_back(std::string(who) + " " + std::to_string(x) + "," + std::to_string(y));
    };
  };
  host.onMouseMove = note("window");
  panel.onMouseMove = note("panel");
  button.onMouseMove = note("button");
  box.onMouseMove = note("box");
  radio.onMouseMove = note("radio");
  bar.onMouseMove = note("bar");
  // Only the four leaf controls start disabled; the panel stays enabled until a case changes it.
  for (ui::Control* c : std::initializer_list<ui::Control*>{&button, &box, &radio, &bar})
    c->setEnabled(false);

  // The cases run in order and share state: a case's before step, such as disabling the panel,
  // stays in force for the cases after it. Example: window point 240,45 minus the panel origin
  // 200,20 gives "panel 40,25"; point 32,21 minus the box origin 10,10 gives "box 22,11".
  const struct {
    const char* over;
    std::function<void()> before;
    QPoint at;  // in the window
    std::string seen;
  } cases[] = {
      {"a disabled check box", {}, {30, 20}, "window 30,20"},
      {"a disabled radio button", {}, {31, 50}, "window 31,50"},
      {"a disabled track bar", {}, {60, 82}, "window 60,82"},
      {"a disabled button in a panel", {}, {240, 45}, "panel 40,25"},
      {"the button of a disabled panel",
       [&] { panel.setEnabled(false); },
       {241, 46},
       "window 241,46"},
      {"an enabled check box", [&] { box.setEnabled(true); }, {32, 21}, "box 22,11"},
      {"the panel enabled again", [&] { panel.setEnabled(true); }, {240, 45}, "panel 40,25"},
  };
  // moves is cleared after the before step, so only what the single move produced is compared.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.over);
    if (c.before) c.before();
    moves.clear();
    // Moving over the window rather than sending to a widget lets Qt pick the receiver by
    // position, as a real pointer would.
    QTest::mouseMove(host.widget()->windowHandle(), c.at);
    EXPECT_EQ(moves, std::vector<std::string>{c.seen});
  }

  // A click on the disabled button is the panel's click.
  int panelClicks = 0, buttonClicks = 0;
  // After the last case the panel is enabled again, while the button is still disabled.
  panel.onClick = [&] { ++panelClicks; };
  button.onClick = [&] { ++buttonClicks; };
  // Window point 240,45 falls on the disabled button, inside the enabled panel.
  QTest::mouseClick(host.widget()->windowHandle(), Qt::LeftButton, {}, QPoint(240, 45));
  EXPECT_EQ(panelClicks, 1);
  EXPECT_EQ(buttonClicks, 0);
}

// The exception thrown in onClick must not leave the event handler; it must come out as exactly
// one shown message carrying the exception's text.
TEST_F(MouseEventsTest, AThrowingMouseHandlerIsShown) {
  ui_test::MessageRecorder messages;
  label.onClick = [] { throw std::runtime_error("ファイル 1.txt は開けません"); };
  QTest::mouseClick(label.widget(), Qt::LeftButton);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, QStringLiteral("ファイル 1.txt は開けません"));
}

// --- Focus

// Qt's styles draw the focus frame only after a key has moved the focus in the window;
// ours show it however the focus came: the mouse, the program, or a key.
TEST(Focus, EveryControlThatTakesTheFocusShowsItHoweverItCame) {
  ui_test::Host host;
  ui::CheckBox box(host, QStringLiteral("手ぶれ対策"));
  box.setBounds(10, 10, 150, 20);
  ui::RadioButton radio(host, QStringLiteral("押して反応"));
  radio.setBounds(10, 40, 150, 20);
  ui::TrackBar bar(host);
  bar.setBounds(10, 70, 150, 25);
  ui::Button button(host, QStringLiteral("終了"));
  button.setBounds(10, 110, 60, 25);
  ui::ComboBox count(host);
  count.setBounds(10, 150, 60, 27);
  // Qt gives focus only to widgets in the active window, so the loop below needs the window active
  // first.
  host.widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(host.widget()));

  // The mouse reason stands for a click and the other reason for the program; neither counts as a
  // key moving the focus.
  for (const Qt::FocusReason reason : {Qt::MouseFocusReason, Qt::OtherFocusReason}) {
    for (ui::Control* control :
         std::initializer_list<ui::Control*>{&box, &radio, &bar, &button, &count}) {
      SCOPED_TRACE(control->widget()->metaObject()->className());
      // This resets the state between controls: the focus is cleared and WA_KeyboardFocusChange is
      // turned off, since Qt styles draw the focus frame only when it is on. The event pass then
      // lets the repaint finish before the unfocused snapshot is taken.
      if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
      host.widget()->setAttribute(Qt::WA_KeyboardFocusChange, false);
      QCoreApplication::processEvents();
      const QImage plain = control->widget()->grab().toImage();
      control->widget()->setFocus(reason);
      QCoreApplication::processEvents();
      ASSERT_TRUE(control->widget()->hasFocus());
      // Any difference from the unfocused grab counts as the focus being drawn.
      EXPECT_NE(control->widget()->grab().toImage(), plain);
    }
  }
}

// --- The common states: font, hint, enabled, visible, bounds

TEST(ControlState, FontHeightsAreCharacterPixelsAndChildrenTakeWhatTheyDidNotSet) {
  ui_test::Host host;
  host.setFontFamily(QStringLiteral("IPAPGothic"));
  host.setFont(-12, false);
  ui::GroupBox group(host, QStringLiteral("スイッチを"));
  group.setFont(-19, true);
  // plain sets no font, so it takes the group's 19 pixels and bold. own sets only a size and
  // weight, so it keeps the host's family.
  ui::Label plain(group, QStringLiteral("a"));
  ui::Label own(group, QStringLiteral("b"));
  own.setFont(-16, false);

  EXPECT_EQ(plain.widget()->font().pixelSize(), 19);
  EXPECT_TRUE(plain.widget()->font().bold());
  EXPECT_EQ(own.widget()->font().pixelSize(), 16);
  EXPECT_FALSE(own.widget()->font().bold());
  EXPECT_EQ(own.widget()->font().family(), host.widget()->font().family());

  // A family set afterwards keeps the size and weight the control set.
  own.setFontFamily(QStringLiteral("IPAGothic"));
  // Changing the family alone must leave the 16 pixels own set earlier.
  EXPECT_EQ(own.widget()->font().pixelSize(), 16);

  ui::Label points(host, QStringLiteral("c"));
  points.setFont(10, true);
  EXPECT_EQ(points.widget()->font().pointSize(), 10);
}

TEST(ControlState, ALabelGrowsToTheRightToShowItsWholeTextButNeverShrinks) {
  ui_test::Host host;
  host.setFontFamily(QStringLiteral("IPAPGothic"));
  ui::Label label(host, QStringLiteral("「ころりんパッド。」"));
  label.setBounds(712, 72, 107, 16);
  // Measured with the label's current font, so the value follows the setFont call below.
  const auto textWidth = [&] {
    return label.widget()->fontMetrics().horizontalAdvance(label.text());
  };
  label.setFont(-16, true);
  // The width check below only means something if bold 16-pixel text runs past the 107-pixel box.
  ASSERT_GT(textWidth(), 107) << "the font no longer runs wider than the box";
  EXPECT_EQ(label.widget()->geometry(), QRect(712, 72, textWidth(), 16));
  EXPECT_EQ(label.width(), textWidth());

  // After the short text the designed 107 is set again. The text fits in it, and the width must
  // stay 107 rather than shrink to the text.
  label.setText(QStringLiteral("「"));
  label.setBounds(712, 72, 107, 16);
  EXPECT_EQ(label.width(), 107) << "a short text keeps the designed box";
  // The longer text widens the label again, while the left edge stays at 712, so it grows only to
  // the right.
  label.setText(QStringLiteral("「ころりんパッド。」プロジェクト"));
  EXPECT_EQ(label.width(), textWidth());
  EXPECT_EQ(label.left(), 712);
}

// hint() keeps its value throughout; only the tooltip follows the show flag.
TEST(ControlState, AHintShowsOnlyWhileShowHintIsOn) {
  ui_test::Host host;
  ui::Image image(host);
  const QString hint = QStringLiteral("クリックして画像を選択できます。");
  image.setHint(hint);
  EXPECT_EQ(image.hint(), hint);
  EXPECT_TRUE(image.widget()->toolTip().isEmpty());
  image.setShowHint(true);
  EXPECT_EQ(image.widget()->toolTip(), hint);
  image.setHint(QString());
  EXPECT_TRUE(image.widget()->toolTip().isEmpty());
  image.setHint(hint);
  image.setShowHint(false);
  EXPECT_TRUE(image.widget()->toolTip().isEmpty());
}

// enabled() and visible() report the control's own flag, while the widget's isEnabled also
// reflects the parent. Re-enabling the group must not undo the label's own false.
TEST(ControlState, EnabledAndVisibleAreTheControlsOwnWhateverItsParent) {
  ui_test::Host host;
  ui::GroupBox group(host, QString());
  ui::Label label(group, QStringLiteral("x"));
  group.setEnabled(false);
  EXPECT_TRUE(label.enabled());
  EXPECT_FALSE(label.widget()->isEnabled());
  label.setEnabled(false);
  group.setEnabled(true);
  EXPECT_FALSE(label.enabled());

  // While the group is hidden, the label still reports its own visible flag, and setting that flag
  // must leave the group hidden.
  group.setVisible(false);
  EXPECT_TRUE(label.visible());
  label.setVisible(false);
  EXPECT_FALSE(label.visible());
  label.setVisible(true);
  EXPECT_TRUE(label.visible());
  EXPECT_FALSE(group.visible());
}

TEST(ControlState, BoundsPlaceTheControlInItsParent) {
  ui_test::Host host;
  ui::Button button(host, QStringLiteral("終了"));
  button.setBounds(768, 24, 41, 25);
  EXPECT_EQ(button.widget()->geometry(), QRect(768, 24, 41, 25));
  EXPECT_EQ(std::tuple(button.left(), button.top(), button.width(), button.height()),
            std::tuple(768, 24, 41, 25));
  // setHeight changes only the height and keeps the left, top and width as they were.
  button.setHeight(50);
  EXPECT_EQ(button.widget()->geometry(), QRect(768, 24, 41, 50));
}

// --- Panel

class PanelTest : public testing::Test {
 protected:
  // The window is exposed and the event loop drained here, so the paints from showing it are done
  // before a test starts counting repaints.
  PanelTest() {
    panel.setBounds(8, 8, 200, 140);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(host.widget()));
    settle();
  }
  // Runs the event loop twice, so events posted while the first pass ran are handled as well.
  static void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  ui_test::Host host;
  ui::Panel panel{host, QStringLiteral("スイッチ１")};
};

// Qt::white and QColor(255,255,255) compare equal as colours, so neither of these calls may add a
// repaint.
TEST_F(PanelTest, SettingTheColourItHasDoesNotRepaint) {
  panel.setColor(Qt::white);
  settle();
  const int paints = panel.repaintCount();
  // If no paint were counted at all, the equality check below would pass whatever setColor did.
  ASSERT_GT(paints, 0);
  panel.setColor(Qt::white);
  panel.setColor(QColor(255, 255, 255));
  settle();
  EXPECT_EQ(panel.repaintCount(), paints);
  panel.setColor(QColor(0, 255, 255));
  settle();
  EXPECT_GT(panel.repaintCount(), paints);
  EXPECT_EQ(panel.color(), QColor(0, 255, 255));
}

TEST_F(PanelTest, PaintsItsColourInsideARaisedBevelWithItsCaptionCentred) {
  panel.setColor(QColor(0, 255, 255));
  const QImage picture = panel.widget()->grab().toImage();
  // Points 10,10 and 190,130 lie just inside the 200 by 140 bevel and must show the fill.
  EXPECT_EQ(picture.pixelColor(10, 10), QColor(0, 255, 255));
  EXPECT_EQ(picture.pixelColor(190, 130), QColor(0, 255, 255));
  // Light edge top left, dark edge bottom right.
  EXPECT_GT(picture.pixelColor(0, 70).lightness(), picture.pixelColor(199, 70).lightness());
  // The caption's ink lies around the middle, not near the edges.
  auto inkIn = [&](QRect area) {
    // Returns true at the first pixel in the area that differs from the fill colour.
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (picture.pixelColor(x, y) != QColor(0, 255, 255)) return true;
    return false;
  };
  // The area 60–140 across and 60–80 down surrounds the centre of the 200 by 140 panel, where the
  // caption goes. The top-left 40-pixel square holds no ink.
  EXPECT_TRUE(inkIn(QRect(60, 60, 80, 20)));
  EXPECT_FALSE(inkIn(QRect(5, 5, 40, 40)));
  EXPECT_EQ(panel.caption(), QStringLiteral("スイッチ１"));
}

TEST_F(PanelTest, AClickRunsOnClickAndADoubleClickOnDblClick) {
  int clicks = 0, doubleClicks = 0;
  panel.onClick = [&] { ++clicks; };
  panel.onDblClick = [&] { ++doubleClicks; };
  QTest::mouseClick(panel.widget(), Qt::LeftButton, {}, QPoint(3, 3));
  // A lone double-click event, after the click, must reach onDblClick once and must not add a
  // second click.
  sendMouse(panel.widget(), QEvent::MouseButtonDblClick, Qt::LeftButton, {3, 3}, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(doubleClicks, 1);
}

// --- Group box

// Drawn as the classic desktop draws it: an etched frame, the shadow line with the light
// line one pixel below and right of it, whose top line runs through the middle of the
// caption; the caption sits on a gap of the background.
class GroupBoxFrame : public testing::Test {
 protected:
  // The font family is fixed so the text metrics, and with them the frame rows, are stable.
  GroupBoxFrame() { host.setFontFamily(QStringLiteral("IPAPGothic")); }

  // Sets a 19-pixel bold font and fixed bounds, then reads the shadow and light colours from the
  // palette's Dark and Light roles before grabbing the image.
  QImage drawn(ui::GroupBox& box) {
    box.setFont(-19, true);
    box.setBounds(8, 32, 177, 73);
    const QPalette& palette = box.widget()->palette();
    shadow = palette.color(QPalette::Dark).rgb();
    light = palette.color(QPalette::Light).rgb();
    return box.widget()->grab().toImage();
  }
  // The first row whose pixel at x is of the shadow colour.
  int firstShadowRow(const QImage& picture, int x) const {
    // Scans the column from the top down and returns −1 if the column holds no shadow pixel.
    for (int y = 0; y < picture.height(); ++y)
      if (picture.pixel(x, y) == shadow) return y;
    return -1;
  }
  // The columns [from, to) of a row that are not all of the colour.
  static std::vector<int> otherThan(const QImage& picture, int y, int from, int to, QRgb c) {
    // The returned columns are ascending, so front() and back() are the first and last mismatches.
    std::vector<int> out;
    for (int x = from; x < to; ++x)
      if (picture.pixel(x, y) != c) out.push_back(x);
    return out;
  }

  ui_test::Host host;
  // These stay 0 until drawn() fills them, so each test calls drawn() before comparing pixels.
  QRgb shadow = 0, light = 0;
};

TEST_F(GroupBoxFrame, WithoutACaptionTheFrameRunsRoundAtHalfTheTextHeight) {
  ui::GroupBox box(host, QString());
  const QImage picture = drawn(box);
  // With a text height of 26, for example, the top line lands on row 12.
  const int top = box.widget()->fontMetrics().height() / 2 - 1;
  const int right = picture.width() - 1, bottom = picture.height() - 1;
  EXPECT_EQ(firstShadowRow(picture, 4), top);
  EXPECT_EQ(firstShadowRow(picture, 150), top);
  // Checks the etched look: the shadow runs along the top row and the row above the bottom, and
  // the light runs along the row under each of them, one pixel further right.
  EXPECT_THAT(otherThan(picture, top, 0, right, shadow), testing::IsEmpty());
  EXPECT_THAT(otherThan(picture, top + 1, 2, right - 1, light), testing::IsEmpty());
  EXPECT_THAT(otherThan(picture, bottom - 1, 0, right, shadow), testing::IsEmpty());
  EXPECT_THAT(otherThan(picture, bottom, 1, right + 1, light), testing::IsEmpty());
  // Checks every row from the top line down: the left column and the column before the right edge
  // are shadow, and below the top line the rightmost column is light.
  for (int y = top; y < bottom; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(picture.pixel(0, y), shadow);
    EXPECT_EQ(picture.pixel(right - 1, y), shadow);
    if (y > top) {
      EXPECT_EQ(picture.pixel(right, y), light);
    }
  }
}

TEST_F(GroupBoxFrame, TheTopLineRunsThroughTheMiddleOfTheCaptionWhichSitsOnAGap) {
  ui::GroupBox box(host, QStringLiteral("スイッチを"));
  const QImage picture = drawn(box);
  const int line = firstShadowRow(picture, 4);
  // With a caption, half the text height puts the line below row 0.
  ASSERT_GT(line, 0);
  EXPECT_EQ(picture.pixel(4, line + 1), light);

  // The caption's ink: the dark pixels above the box's inside.
  int inkTop = picture.height(), inkBottom = -1, inkLeft = picture.width(), inkRight = -1;
  // Only the rows of one text height are searched. Pixels with lightness under 96 count as caption
  // ink.
  for (int y = 0; y < box.widget()->fontMetrics().height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixelColor(x, y).lightness() < 96) {
        inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
        inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
      }
  ASSERT_LE(inkTop, inkBottom) << "no caption drawn";
  EXPECT_LT(inkTop, line);
  EXPECT_GT(inkBottom, line + 1);
  // The line must lie within 2 pixels of the middle of the ink rows.
  EXPECT_LE(std::abs(line - (inkTop + inkBottom) / 2), 2)
      << "ink rows " << inkTop << "-" << inkBottom << ", line " << line;

  // Along the top line, the shadow stops short of the caption and takes up again after it.
  const std::vector<int> gap = otherThan(picture, line, 0, picture.width() - 1, shadow);
  // The columns along the line that are not shadow form the gap. It must hold all the ink, be one
  // unbroken run, and begin within 9 pixels of the left edge.
  ASSERT_FALSE(gap.empty());
  EXPECT_GE(inkLeft, gap.front());
  EXPECT_LE(inkRight, gap.back());
  EXPECT_EQ(gap.back() - gap.front() + 1, int(gap.size())) << "the line runs into the caption";
  EXPECT_LE(gap.front(), 9);
  // The light line under the top line must break for the caption as well.
  for (int x = gap.front(); x <= gap.back(); ++x) {
    SCOPED_TRACE(x);
    EXPECT_NE(picture.pixel(x, line + 1), light);
  }
}

// --- Image

TEST(ImageTest, StretchesItsPictureOverTheWholeBox) {
  ui_test::Host host;
  ui::Image image(host);
  image.setBounds(0, 0, 177, 121);
  // A 2 by 1 picture, red on the left and blue on the right. Stretched over 177 by 121, each
  // colour covers about half the width and the whole height. The sampled points sit clear of the
  // middle and near the top and bottom rows.
  QImage picture(2, 1, QImage::Format_RGB32);
  picture.setPixelColor(0, 0, Qt::red);
  picture.setPixelColor(1, 0, Qt::blue);
  image.setPicture(picture);
  // The picture is kept at its own size; only the drawing is stretched.
  EXPECT_EQ(image.picture().size(), QSize(2, 1));
  const QImage shown = image.widget()->grab().toImage();
  for (const QPoint at : {QPoint(2, 1), QPoint(2, 119), QPoint(40, 60)})
    EXPECT_EQ(shown.pixelColor(at), QColor(Qt::red)) << at.x() << "," << at.y();
  for (const QPoint at : {QPoint(174, 1), QPoint(174, 119), QPoint(136, 60)})
    EXPECT_EQ(shown.pixelColor(at), QColor(Qt::blue)) << at.x() << "," << at.y();
}

TEST(ImageTest, MouseDownGivesTheButtonsHeld) {
  ui_test::Host host;
  ui::Image image(host);
  image.setBounds(0, 0, 100, 100);
  image.tag = 3;
  std::vector<MouseDown> downs;
  image.onMouseDown = [&](ui::MouseButton button, ui::ShiftState shift, int x, int y) {
    downs.push_back({button, shift.right, shift.doubleClick, x, y});
  };
  QTest::mousePress(image.widget(), Qt::RightButton, {}, QPoint(10, 20));
  QTest::mouseRelease(image.widget(), Qt::RightButton, {}, QPoint(10, 20));
  // The right button comes through both as the button argument and as the right flag. The release
  // adds no second down.
  EXPECT_EQ(downs, (std::vector<MouseDown>{{ui::MouseButton::Right, true, false, 10, 20}}));
}

// --- Button

class ButtonTest : public testing::Test {
 protected:
  ButtonTest() {
    button.setBounds(10, 10, 65, 33);
    button.onClick = [this] { ++clicks; };
    // Key events reach the buttons only in the active window.
    host.widget()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(host.widget()));
  }
  // Escape is sent to the other button, so a cancel button must answer it from anywhere in the
  // window, not only when it has the focus.
  void pressEscape() { QTest::keyClick(other.widget(), Qt::Key_Escape); }

  ui_test::Host host;
  ui::Button button{host, QStringLiteral("実行")};
  ui::Button other{host, QStringLiteral("HELP")};
  int clicks = 0;
};

TEST_F(ButtonTest, ClickRunsOnClickWhileEnabled) {
  // The programmatic click and the mouse click each count while the button is enabled; while
  // disabled, neither does.
  button.click();
  QTest::mouseClick(button.widget(), Qt::LeftButton);
  EXPECT_EQ(clicks, 2);
  button.setEnabled(false);
  button.click();
  QTest::mouseClick(button.widget(), Qt::LeftButton);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, EscapeOnItsWindowPressesACancelButtonWhileItIsEnabled) {
  other.widget()->setFocus();
  pressEscape();
  EXPECT_EQ(clicks, 0);  // not a cancel button yet

  button.setCancel(true);
  pressEscape();
  EXPECT_EQ(clicks, 1);

  // A disabled cancel button ignores Escape.
  button.setEnabled(false);
  pressEscape();
  EXPECT_EQ(clicks, 1);

  button.setEnabled(true);
  // Turning the cancel flag off stops Escape from pressing the button again, now that it is
  // enabled.
  button.setCancel(false);
  pressEscape();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, CaptionCanChange) {
  button.setCaption(QStringLiteral("保存"));
  EXPECT_EQ(button.caption(), QStringLiteral("保存"));
  // The static_cast depends on the button's widget being a QPushButton.
  EXPECT_EQ(static_cast<QPushButton*>(button.widget())->text(), QStringLiteral("保存"));
}

// --- Screen cursor

TEST(ScreenCursor, IsOneApplicationOverrideThatDefaultRemoves) {
  // The test needs an empty override stack to start from.
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  ui::setScreenCursor(ui::Cursor::HandPoint);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
  // Switching to Arrow must change the override's shape.
  ui::setScreenCursor(ui::Cursor::Arrow);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
  ui::setScreenCursor(ui::Cursor::Arrow);
  EXPECT_EQ(ui::screenCursor(), ui::Cursor::Arrow);
  // One Default call must leave no override after three calls were made, so each call replaces the
  // one override rather than stacking another.
  ui::setScreenCursor(ui::Cursor::Default);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // nothing of ours left stacked
  EXPECT_EQ(ui::screenCursor(), ui::Cursor::Default);
}

}  // namespace
