/*
 * Tests ui::Form on the platform the run uses: its window flags and fixed size, the outer height
 * from a design frame, when onPaint fires, close queries, modal showing, minimising, centring,
 * colour and mouse moves. Each test builds on the FormTest fixture, which gives the form an 846 by
 * 451 client area and counts onPaint calls in `paints`. showAndSettle shows the form, waits for
 * its exposure, then drains the event queue so that paints which follow exposure are counted
 * before a test checks them. ui_test::MessageRecorder catches what throwing handlers show, and the
 * modal cases are driven by timers on the real clock.
 */
#include "ui/form.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <stdexcept>

#include "tests/support/message_recorder.h"
#include "ui/clock.h"
#include "ui/controls.h"
#include "ui/timer.h"

namespace {

class FormTest : public testing::Test {
 protected:
  FormTest() {
    form.setClientSize(846, 451);
    form.onPaint = [this] { ++paints; };
  }
  void showAndSettle() {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.widget()));
    settle();
  }
  // Several passes, so that events posted while earlier ones are handled are delivered too before
  // counts are read.
  static void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  ui::Form form{QStringLiteral("「ぽちぽちテスター。」")};
  int paints = 0;
};

TEST_F(FormTest, IsANormalFixedSizeWindowWithOnlyACloseBox) {
  const Qt::WindowFlags flags = form.widget()->windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);  // not a tool window: it minimises
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
  EXPECT_EQ(form.widget()->minimumSize(), form.widget()->maximumSize());
  EXPECT_EQ(form.caption(), QStringLiteral("「ぽちぽちテスター。」"));
  EXPECT_EQ(form.widget()->windowTitle(), QStringLiteral("「ぽちぽちテスター。」"));
}

TEST_F(FormTest, HeightIsTheOuterHeightWithTheDesignFrameUntilARealOneIsKnown) {
  // Before any frame is known, the outer height is the 451 client rows plus a 25-row design frame;
  // the table keeps that: 324 - 25 = 299 and 172 - 25 = 147.
  EXPECT_EQ(form.height(), 476);
  EXPECT_EQ(form.clientWidth(), 846);
  EXPECT_EQ(form.clientHeight(), 451);
  const struct {
    int outer, client;
  } heights[] = {{324, 299}, {172, 147}, {476, 451}};
  for (const auto& h : heights) {
    form.setHeight(h.outer);
    EXPECT_EQ(form.height(), h.outer);
    EXPECT_EQ(form.clientHeight(), h.client);
    EXPECT_EQ(form.clientWidth(), 846);
  }
  showAndSettle();  // the offscreen platform draws no frame: the design's stays
  form.setHeight(324);
  EXPECT_EQ(form.clientHeight(), 299);
}

TEST_F(FormTest, OnPaintIsTheFormsOwnExposureNotAChildsRepaint) {
  ui::Label label(form, QStringLiteral("Ver 1.0"));
  label.setBounds(760, 0, 54, 15);
  ui::Button button(form, QStringLiteral("HELP"));
  button.setBounds(696, 24, 57, 25);
  ui::Panel panel(form, QStringLiteral("スイッチ１"));
  panel.setBounds(8, 152, 200, 140);

  // Count Qt's paint events of the form too: they do come with a child's repaint.
  int qtPaints = 0;
  // Returns false, so each paint still reaches the form; `count` refers to qtPaints, which is
  // declared first and so outlives the filter.
  struct PaintCounter : QObject {
    int& count;
    explicit PaintCounter(int& c) : count(c) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++count;
      return false;
    }
  } counter(qtPaints);
  form.widget()->installEventFilter(&counter);

  showAndSettle();
  // Showing gives exactly one onPaint, though the form and its three children all paint.
  EXPECT_EQ(paints, 1);

  const int qtPaintsBefore = qtPaints;
  label.setText(QStringLiteral("Ver 1.1"));  // a label is not opaque: the form repaints behind
  button.widget()->repaint();
  panel.setColor(QColor(0, 255, 255));
  settle();
  // Qt did paint the form widget again for the children, yet onPaint stays at the single call from
  // showing.
  EXPECT_GT(qtPaints, qtPaintsBefore);
  EXPECT_EQ(paints, 1);
}

TEST_F(FormTest, ShowingAgainAfterHidingIsAPaint) {
  showAndSettle();
  form.widget()->hide();
  settle();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.widget()));
  settle();
  // Hiding, then showing and exposing again, is a second exposure and so a second onPaint.
  EXPECT_EQ(paints, 2);
}

TEST_F(FormTest, CloseQueryDecidesAndOnCloseRunsWhenItCloses) {
  struct Case {
    const char* name;
    std::function<void(bool&)> query;
    std::function<void()> onClose;
    bool closes;
    bool closeRan;
    int messages;
  };
  // Each case gives whether the form ends closed, whether onClose ran, and how many messages were
  // shown.
  const std::vector<Case> cases{
      {"no query", {}, [] {}, true, true, 0},
      {"allowed", [](bool&) {}, [] {}, true, true, 0},
      {"refused", [](bool& can) { can = false; }, [] {}, false, false, 0},
      {"a query that throws keeps the form open",
       [](bool&) { throw std::runtime_error("ファイル 1.txt を作成できません"); }, [] {}, false,
       false, 1},
      {"an onClose that throws is shown and the form closes", [](bool&) {},
       [] { throw std::runtime_error("x"); }, true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh recorder and dialog for each case, so the message count and close state start from
    // nothing.
    ui_test::MessageRecorder messages;
    ui::Form dialog(QStringLiteral("ご案内"));
    dialog.setClientSize(571, 348);
    bool closeRan = false;
    dialog.onCloseQuery = c.query;
    dialog.onClose = [&] {
      closeRan = true;
      c.onClose();
    };
    dialog.show();
    dialog.close();
    EXPECT_EQ(dialog.visible(), !c.closes);
    EXPECT_EQ(closeRan, c.closeRan);
    EXPECT_EQ(messages.shown.size(), static_cast<size_t>(c.messages));
  }
}

TEST_F(FormTest, ShowModalRunsALoopUntilTheFormClosesAndTimersGoOn) {
  ui::Form dialog(QStringLiteral("ご案内"));
  dialog.setClientSize(571, 348);
  ui::Timer timer(ui::realClock());
  timer.setInterval(5);
  int ticks = 0;
  bool modalWhileShown = false;
  timer.onTimer = [&] {
    // At 5 ms a tick, the tenth comes some 50 ms in; it reads the modal state while the dialog is
    // up, then closes it.
    if (++ticks == 10) {
      modalWhileShown = dialog.widget()->isModal() &&
                        QGuiApplication::modalWindow() == dialog.widget()->windowHandle();
      dialog.close();
    }
  };
  // Returns only once the dialog closes, so ticks >= 10 shows that the timer fired inside the
  // modal loop.
  dialog.showModal();
  EXPECT_GE(ticks, 10);
  EXPECT_TRUE(modalWhileShown);
  EXPECT_FALSE(dialog.visible());
  // Modality is dropped again once showModal returns.
  EXPECT_FALSE(dialog.widget()->isModal());
}

TEST_F(FormTest, AModalFormIsShownAgainEachTime) {
  ui::Form dialog(QStringLiteral("ご案内"));
  int opened = 0;
  dialog.onPaint = [&] {
    ++opened;
    // The close is queued for the modal loop to run after this handler returns; opened reaches 2
    // only if the second showModal exposes and paints the dialog again.
    QTimer::singleShot(0, [&] { dialog.close(); });
  };
  dialog.showModal();
  dialog.showModal();
  EXPECT_EQ(opened, 2);
}

TEST_F(FormTest, MinimiseActsOnThisFormOnly) {
  ui::Form other(QStringLiteral("ご案内"));
  other.show();
  showAndSettle();
  EXPECT_FALSE(form.minimized());
  form.minimize();
  EXPECT_TRUE(form.minimized());
  EXPECT_FALSE(other.minimized());
}

TEST_F(FormTest, IsCentredOnTheDesktopOrOnItsOwner) {
  form.centerOnDesktop();
  showAndSettle();
  const QRect screen = form.widget()->screen()->geometry();
  const QRect outer = form.widget()->frameGeometry();
  // Within the few pixels of a frame the platform reports only once the form is shown.
  EXPECT_LE(std::abs(outer.center().x() - screen.center().x()), 3);
  // The vertical centre is taken as the top plus half of form.height(), the outer height with the
  // frame.
  EXPECT_LE(std::abs(outer.top() + form.height() / 2 - screen.center().y()), 3);

  ui::Form dialog(QStringLiteral("ご案内"));
  dialog.setClientSize(571, 348);
  dialog.centerOn(form);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.widget()));
  const QRect owner = form.widget()->frameGeometry();
  const QRect placed = dialog.widget()->frameGeometry();
  EXPECT_LE(std::abs(placed.center().x() - owner.center().x()), 3);
  EXPECT_LE(std::abs(placed.top() + dialog.height() / 2 - owner.center().y()), 3);
}

TEST_F(FormTest, ColourFillsTheSurface) {
  form.setColor(QColor(236, 233, 216));
  showAndSettle();
  // The point (400, 300) lies on the bare surface, as no child is placed on this form.
  EXPECT_EQ(form.widget()->grab().toImage().pixelColor(400, 300), QColor(236, 233, 216));
}

TEST_F(FormTest, MouseMovesOnTheBareSurfaceGoToTheForm) {
  int moves = 0;
  form.onMouseMove = [&](ui::ShiftState, int x, int y) {
    ++moves;
    EXPECT_EQ(std::pair(x, y), std::pair(400, 300));
  };
  showAndSettle();
  // The local point is mapped to a global one for the event; the handler checks that it gets the
  // local (400, 300).
  QMouseEvent move(QEvent::MouseMove, QPointF(400, 300),
                   form.widget()->mapToGlobal(QPointF(400, 300)), Qt::NoButton, {}, {});
  QCoreApplication::sendEvent(form.widget(), &move);
  EXPECT_EQ(moves, 1);
}

}  // namespace
