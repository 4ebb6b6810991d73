// The form on a real X server with a window manager: a real frame, minimising and
// restoring, windows covering each other.
#include <gtest/gtest.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include "tests/support/window_manager_wait.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace {

constexpr int kWaitMs = 10000;
// The window manager may still be starting when the first window maps (seen under load).
constexpr int kFirstMapWaitMs = 60000;

// The paint events a widget gets.
class PaintCount : public QObject {
 public:
  explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

class FormOnX11 : public testing::Test {
 protected:
  FormOnX11() {
    form.setClientSize(846, 451);
    form.onPaint = [this] { ++paints; };
  }
  void showFramed() {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.widget(), kFirstMapWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return outerHeight() == form.height(); }, kWaitMs))
        << "outer height " << outerHeight() << ", wanted " << form.height();
    // The exposures of showing and framing it are over then.
    ASSERT_TRUE(test_support::waitForWindowManager(*form.widget()));
  }
  int outerHeight() const { return form.widget()->frameGeometry().height(); }

  ui::Form form{QStringLiteral("「ぽちぽちテスター。」")};
  int paints = 0;
};

TEST_F(FormOnX11, TheHeightIncludesTheRealFrameOnceTheWindowManagerFramedIt) {
  showFramed();
  ASSERT_FALSE(HasFatalFailure());
  const int frame = outerHeight() - form.clientHeight();
  EXPECT_GT(frame, 0);
  const int heights[] = {324, 172, 476};
  for (int height : heights) {
    form.setHeight(height);
    EXPECT_TRUE(QTest::qWaitFor([&] { return outerHeight() == height; }, kWaitMs)) << height;
    EXPECT_EQ(form.clientHeight(), height - frame);
    EXPECT_EQ(form.height(), height);
  }
}

// The resizes of a window once the server has mapped it, as the server tells them. Not Qt's
// resize events after the show: the server's answers to resizes asked before the map, the
// last of them carrying the frame's answer, may reach Qt only after the show, and they
// resize nothing on screen.
class ResizesAfterMap : public QAbstractNativeEventFilter {
 public:
  explicit ResizesAfterMap(QWidget* widget) : window_(xcb_window_t(widget->winId())) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~ResizesAfterMap() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
  int count = 0;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
      case XCB_MAP_NOTIFY:
        if (reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == window_)
          mapped_ = true;
        break;
      case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (configure->window != window_) break;
        const QSize size(configure->width, configure->height);
        if (mapped_ && size != size_) ++count;
        size_ = size;
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  xcb_window_t window_;
  bool mapped_ = false;
  QSize size_;
};

// Asked before the window is first mapped, the window manager tells the frame it will give:
// the window is mapped at its outer height and not resized after, which would expose it
// once more.
TEST_F(FormOnX11, IsMappedAtItsOuterHeightAndNotResizedAfter) {
  const ResizesAfterMap resizes(form.widget());
  showFramed();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(resizes.count, 0);
}

TEST_F(FormOnX11, RestoringAfterMinimisingIsAPaint) {
  showFramed();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_GE(paints, 1);
  form.minimize();
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.minimized(); }, kWaitMs));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return !form.widget()->windowHandle()->isExposed(); }, kWaitMs));
  const int before = paints;
  form.widget()->showNormal();
  EXPECT_TRUE(QTest::qWaitFor([&] { return paints > before; }, kWaitMs));
  EXPECT_FALSE(form.minimized());
}

TEST_F(FormOnX11, UncoveringIsAPaintAndAChildsRepaintIsNot) {
  ui::Label label(form, QStringLiteral("Ver 1.0"));
  label.setBounds(760, 0, 54, 15);
  ui::Panel panel(form, QStringLiteral("スイッチ１"));
  panel.setBounds(8, 152, 200, 140);
  showFramed();
  ASSERT_FALSE(HasFatalFailure());

  const int shown = paints;
  const PaintCount labelPaints(label.widget()), panelPaints(panel.widget());
  label.setText(QStringLiteral("Ver 1.1"));
  panel.setColor(QColor(0, 255, 255));
  // Qt paints the form behind the label as it repaints the label, so a paint of the form
  // would have come by the time both children are repainted.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return labelPaints.count > 0 && panelPaints.count > 0; }, kWaitMs));
  EXPECT_EQ(paints, shown);

  ui::Form cover(QStringLiteral("cover"));
  cover.setClientSize(300, 200);
  cover.centerOn(form);
  cover.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(cover.widget(), kWaitMs));
  // Placed over the form and framed: hiding it now uncovers part of the form.
  ASSERT_TRUE(test_support::waitForWindowManager(*cover.widget()));
  const int covered = paints;
  cover.widget()->hide();
  EXPECT_TRUE(QTest::qWaitFor([&] { return paints > covered; }, kWaitMs));
}

}  // namespace
