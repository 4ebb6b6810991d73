#include "tests/support/window_manager_wait.h"

#include <QGuiApplication>
#include <memory>
#include <string>

#include "tests/support/wait_until.h"

// Last: their macros clash with names in Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace test_support {

namespace {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

struct ServerWindow {
  bool mapped = false;
  QSize outerSize;  // border included
};

ServerWindow serverWindow(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return {};
  const int border = 2 * attributes.border_width;
  return {attributes.map_state != IsUnmapped,
          QSize(attributes.width + border, attributes.height + border)};
}

// The window the window manager put the client into, or the client itself where none did.
Window frameOf(Display* display, Window client) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, client, &root, &parent, &children, &count)) return client;
  if (children) XFree(children);
  return parent == root ? client : parent;
}

// The frame's size around a client of the given size, by the extents the window manager
// put on the client; the client's own size where there are none.
QSize framedSize(Display* display, Window client, QSize clientSize) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  if (XGetWindowProperty(display, client, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) != Success)
    return clientSize;
  QSize size = clientSize;
  if (type == XA_CARDINAL && format == 32 && count == 4) {
    const auto* sides = reinterpret_cast<const long*>(data);  // left, right, top, bottom
    size += QSize(static_cast<int>(sides[0] + sides[1]), static_cast<int>(sides[2] + sides[3]));
  }
  if (data) XFree(data);
  return size;
}

// How far the window manager is with the window; a frame of another size than its client
// and extents make is in the middle of an animation.
struct WindowState {
  bool minimised = false;
  ServerWindow frame, client;
  QSize framed, qtClient;

  bool done() const {
    if (minimised) return !frame.mapped;
    return frame.mapped && frame.outerSize == framed && client.outerSize == qtClient;
  }
};

WindowState stateOf(Display* display, const QWidget& window) {
  const auto id = static_cast<Window>(window.winId());
  const ServerWindow client = serverWindow(display, id);
  return {window.isMinimized(), serverWindow(display, frameOf(display, id)), client,
          framedSize(display, id, client.outerSize), window.size()};
}

std::string describe(const ServerWindow& window) {
  return std::to_string(window.outerSize.width()) + "x" +
         std::to_string(window.outerSize.height()) + (window.mapped ? " mapped" : " unmapped");
}

std::string describe(const WindowState& state) {
  return std::string(state.minimised ? "minimised" : "shown") + " in Qt, client " +
         std::to_string(state.qtClient.width()) + "x" + std::to_string(state.qtClient.height()) +
         " there; on the server frame " + describe(state.frame) + ", client " +
         describe(state.client) + ", client and extents " + std::to_string(state.framed.width()) +
         "x" + std::to_string(state.framed.height());
}

}  // namespace

::testing::AssertionResult waitForWindowManager(const QWidget& window,
                                                std::chrono::milliseconds timeout) {
  const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) return ::testing::AssertionFailure() << "cannot open the X display";
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (!waitUntil([&] { return stateOf(display.get(), window).done(); }, left))
      return ::testing::AssertionFailure()
             << "the window manager is not done: " << describe(stateOf(display.get(), window));
    // The exposures and configure events of the window manager's last change were queued
    // for this process before the answer to this round trip; handling them may make Qt
    // ask for another change (a form fits its height to the frame it got).
    QGuiApplication::sync();
    if (stateOf(display.get(), window).done()) return ::testing::AssertionSuccess();
  }
}

}  // namespace test_support
