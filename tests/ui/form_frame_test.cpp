// A window manager may settle a window's frame after the window's last move, resize or
// exposure, and Qt tells of that with no event: the form still fits its client area to
// each new frame. The test plays the window manager's part on a display without one: it
// says it keeps frame extents, then sets them on the form's window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>

#include "ui/form.h"

namespace {

constexpr int kOuterHeight = 476;
constexpr int kWaitMs = 10000;

Atom atom(Display* display, const char* name) { return XInternAtom(display, name, False); }

// Done before Qt connects, which is when it reads what the window manager supports.
bool announceFrameExtents() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const long supported[] = {static_cast<long>(atom(display, "_NET_FRAME_EXTENTS"))};
  XChangeProperty(display, DefaultRootWindow(display), atom(display, "_NET_SUPPORTED"), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(supported), 1);
  XCloseDisplay(display);
  return true;
}

class FrameChange : public testing::Test {
 protected:
  FrameChange() : display_(XOpenDisplay(nullptr)) { form.setClientSize(846, 451); }
  ~FrameChange() override { XCloseDisplay(display_); }

  void setFrame(int top, int bottom) {
    const long extents[] = {1, 1, top, bottom};  // left, right, top, bottom
    XChangeProperty(display_, form.widget()->winId(), atom(display_, "_NET_FRAME_EXTENTS"),
                    XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(extents), 4);
    XFlush(display_);
  }

  Display* display_;
  ui::Form form{QStringLiteral("「ぽちぽちテスター。」")};
};

TEST_F(FrameChange, FitsTheClientAreaToEachFrameTheWindowManagerSettles) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.widget(), kWaitMs));
  ASSERT_EQ(form.height(), kOuterHeight);
  const int frames[][2] = {{20, 1}, {20, 5}, {30, 1}};
  for (const auto& [top, bottom] : frames) {
    setFrame(top, bottom);
    const int client = kOuterHeight - top - bottom;
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.clientHeight() == client; }, kWaitMs))
        << "frame " << top << "+" << bottom << ": client height " << form.clientHeight() << ", not "
        << client;
    EXPECT_EQ(form.height(), kOuterHeight);
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!announceFrameExtents()) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
