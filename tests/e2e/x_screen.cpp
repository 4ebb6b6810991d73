/*
 * XScreen keeps its own Xlib connection, opened by the constructor and closed by the destructor,
 * with a process-wide error handler that ignores X errors. Most questions are answered by reading
 * window properties through readProperty, using the window manager's atoms for the client list,
 * process, type, frame and state. Pixels come from image(), which reads the root window or falls
 * back to the topmost window covering the area; pixel and grab convert them with colorOf and free
 * the XImage. answersPing and askToClose send client messages as a window manager would, and
 * describe puts everything together for failure messages.
 */
#include "tests/e2e/x_screen.h"

#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>

namespace {

// One property of a window as a list of items of its format (8, 16 or 32 bits; 32-bit
// items arrive as longs).
struct Property {
  // Filled only for format 8 properties; items only for format 32, so a 16-bit property leaves
  // both empty.
  std::vector<unsigned char> bytes;
  std::vector<unsigned long> items;
};

// Reads from offset 0 up to 1<<20 32-bit units without deleting the property; when the call fails
// or gives no data the result is empty.
Property readProperty(Display* display, Window window, Atom name, Atom type) {
  Property result;
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, name, 0, 1 << 20, False, type, &actualType, &format,
                         &count, &after, &data) != Success ||
      !data)
    return result;
  if (format == 8) result.bytes.assign(data, data + count);
  if (format == 32) {
    // Xlib hands 32-bit items back as C longs, so they are read as unsigned long rather than
    // 32-bit integers.
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    result.items.assign(longs, longs + count);
  }
  XFree(data);
  return result;
}

QString textOf(const Property& property) {
  return QString::fromUtf8(reinterpret_cast<const char*>(property.bytes.data()),
                           static_cast<qsizetype>(property.bytes.size()));
}

QColor colorOf(XImage* image, int x, int y) {
  const unsigned long value = XGetPixel(image, x, y);
  // Shifts the mask right until its lowest bit is set, then takes that many bits of the pixel: a
  // red mask of 0xff0000 gives shift 16 and mask 0xff, so the value 0x12ab34 yields red 0x12.
  auto channel = [value](unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++shift;
    }
    return static_cast<int>((value >> shift) & mask);
  };
  return QColor(channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask));
}

// A window can go away between finding it and asking about it; that is no reason to end
// the test process, which Xlib's default handler would do.
int ignoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

XScreen::XScreen() : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("no X display");
  // Set once the display is open; the handler applies to every connection in the process.
  XSetErrorHandler(ignoreError);
  root_ = DefaultRootWindow(display_);
}

XScreen::~XScreen() { XCloseDisplay(display_); }

// With only_if_exists False the atom is created when missing, so a lookup is never refused.
unsigned long XScreen::atom(const char* name) const { return XInternAtom(display_, name, False); }

std::vector<XWindow> XScreen::managedWindows() const {
  // Empty when no window manager keeps the client list on the root window.
  const Property list = readProperty(display_, root_, atom("_NET_CLIENT_LIST"), XA_WINDOW);
  return {list.items.begin(), list.items.end()};
}

std::vector<XWindow> XScreen::windowsOfProcess(long pid) const {
  std::vector<XWindow> result;
  // Windows without a process id report -1 and so never match a real pid.
  for (XWindow window : managedWindows()) {
    if (processOf(window) == pid) result.push_back(window);
  }
  return result;
}

QString XScreen::title(XWindow window) const {
  const QString name = netWmName(window);
  if (!name.isEmpty()) return name;
  // Plain Xlib clients name their windows only the old way.
  return textOf(readProperty(display_, window, XA_WM_NAME, XA_STRING));
}

QString XScreen::netWmName(XWindow window) const {
  return textOf(readProperty(display_, window, atom("_NET_WM_NAME"), atom("UTF8_STRING")));
}

// -1 when the window carries no process id.
long XScreen::processOf(XWindow window) const {
  const Property pid = readProperty(display_, window, atom("_NET_WM_PID"), XA_CARDINAL);
  return pid.items.empty() ? -1 : static_cast<long>(pid.items.front());
}

bool XScreen::isDialog(XWindow window) const {
  const Property types = readProperty(display_, window, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM);
  for (unsigned long type : types.items) {
    // Any entry in the window's list of types makes it a dialog, not just the first.
    if (type == atom("_NET_WM_WINDOW_TYPE_DIALOG")) return true;
  }
  return false;
}

QRect XScreen::clientArea(XWindow window) const {
  Window rootReturn = 0, child = 0;
  int x = 0, y = 0, rootX = 0, rootY = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  // An empty rectangle when the window no longer exists.
  if (!XGetGeometry(display_, window, &rootReturn, &x, &y, &width, &height, &border, &depth))
    return {};
  // The position from XGetGeometry is relative to the parent, which is the frame once the window
  // manager has reparented the window, so the origin is translated to root coordinates instead.
  XTranslateCoordinates(display_, window, root_, 0, 0, &rootX, &rootY, &child);
  return QRect(rootX, rootY, static_cast<int>(width), static_cast<int>(height));
}

QMargins XScreen::frameExtents(XWindow window) const {
  const Property extents = readProperty(display_, window, atom("_NET_FRAME_EXTENTS"), XA_CARDINAL);
  // Anything other than four items gives zero margins.
  if (extents.items.size() != 4) return {};
  const auto& e = extents.items;  // left, right, top, bottom
  // The property lists left, right, top, bottom while QMargins takes left, top, right, bottom,
  // hence the reordering.
  return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]),
                  static_cast<int>(e[3]));
}

bool XScreen::minimized(XWindow window) const {
  const Atom wmState = atom("WM_STATE");
  // WM_STATE is read with its own atom as type; its first item is the state, and IconicState means
  // minimised.
  const Property state = readProperty(display_, window, wmState, wmState);
  return !state.items.empty() && state.items.front() == IconicState;
}

bool XScreen::frameSettled(XWindow window) const {
  Window rootReturn = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display_, window, &rootReturn, &parent, &children, &count)) return false;
  if (children) XFree(children);
  XWindowAttributes frame, client;
  // A window whose parent is the root has no frame yet and counts as unsettled.
  if (parent == root_ || !XGetWindowAttributes(display_, parent, &frame) ||
      !XGetWindowAttributes(display_, window, &client))
    return false;
  const QMargins extents = frameExtents(window);
  // For a client of 800x600 with extents 1, 1, 20, 1 the frame must be viewable at 802x622.
  return frame.map_state == IsViewable &&
         frame.width == client.width + extents.left() + extents.right() &&
         frame.height == client.height + extents.top() + extents.bottom();
}

XWindow XScreen::focusedWindow() const {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  // Whatever the server reports is returned as it is, including values that name no window.
  return focus;
}

// The returned XImage belongs to the caller, which must free it with XDestroyImage.
XImage* XScreen::image(const QRect& onScreen) const {
  const auto width = static_cast<unsigned>(onScreen.width());
  const auto height = static_cast<unsigned>(onScreen.height());
  if (XImage* image =
          XGetImage(display_, root_, onScreen.x(), onScreen.y(), width, height, AllPlanes, ZPixmap))
    return image;
  // A rootless XWayland keeps no picture of its root window, only each window's own:
  // read from the topmost viewable window that holds the whole area.
  Window rootReturn = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display_, root_, &rootReturn, &parent, &children, &count)) return nullptr;
  XImage* image = nullptr;
  // XQueryTree lists children from bottom to top, so counting down tries the topmost first; the
  // loop ends at the first window that gives an image, and the i-- > 0 form also handles zero
  // children.
  for (unsigned i = count; i-- > 0 && !image;) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, children[i], &attributes) ||
        attributes.map_state != IsViewable)
      continue;
    const QRect area(attributes.x, attributes.y, attributes.width, attributes.height);
    // Only a window holding the whole area can supply it; partly covering ones are skipped.
    if (!area.contains(onScreen)) continue;
    const QPoint inWindow = onScreen.topLeft() - area.topLeft();
    image = XGetImage(display_, children[i], inWindow.x(), inWindow.y(), width, height, AllPlanes,
                      ZPixmap);
  }
  if (children) XFree(children);
  return image;
}

QColor XScreen::pixel(QPoint onScreen) const {
  XImage* image = this->image(QRect(onScreen, QSize(1, 1)));
  // An invalid QColor when the display has no picture there.
  if (!image) return {};
  const QColor color = colorOf(image, 0, 0);
  XDestroyImage(image);
  return color;
}

QImage XScreen::grab(const QRect& onScreen) const {
  XImage* image = this->image(onScreen);
  // A null QImage when the area cannot be read.
  if (!image) return {};
  QImage result(onScreen.size(), QImage::Format_RGB32);
  for (int y = 0; y < onScreen.height(); ++y) {
    for (int x = 0; x < onScreen.width(); ++x) result.setPixelColor(x, y, colorOf(image, x, y));
  }
  XDestroyImage(image);
  return result;
}

bool XScreen::answersPing(XWindow window, std::chrono::milliseconds timeout) const {
  const Atom protocols = atom("WM_PROTOCOLS");
  const Atom ping = atom("_NET_WM_PING");
  // The answer is sent to the root window for its structure listeners.
  XSelectInput(display_, root_, StructureNotifyMask);
  static long serial = 0;
  // Each ping gets its own stamp, so an answer to an earlier, timed-out ping is not taken for this
  // one.
  const long stamp = ++serial;

  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = protocols;
  request.xclient.format = 32;
  request.xclient.data.l[0] = static_cast<long>(ping);
  request.xclient.data.l[1] = stamp;
  request.xclient.data.l[2] = static_cast<long>(window);
  // Sent with no event mask, so only the client that owns the window receives it.
  XSendEvent(display_, window, False, NoEventMask, &request);
  XFlush(display_);

  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool answered = false;
  while (!answered && std::chrono::steady_clock::now() < deadline) {
    XEvent event;
    // Drains every queued client message each turn; those that are not this ping's answer are
    // dropped.
    while (XCheckTypedEvent(display_, ClientMessage, &event)) {
      if (event.xclient.message_type == protocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == ping && event.xclient.data.l[1] == stamp)
        answered = true;
    }
    if (!answered) QThread::msleep(5);
  }
  // Stops listening before the sync discards what is still queued.
  XSelectInput(display_, root_, NoEventMask);
  // Events of other kinds gathered while listening are of no use.
  XSync(display_, True);
  return answered;
}

// Returns right after the flush; it does not wait for the window to close.
void XScreen::askToClose(XWindow window) const {
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = atom("WM_PROTOCOLS");
  request.xclient.format = 32;
  request.xclient.data.l[0] = static_cast<long>(atom("WM_DELETE_WINDOW"));
  request.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &request);
  XFlush(display_);
}

std::string XScreen::describe() const {
  const Property check = readProperty(display_, root_, atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW);
  // The root's supporting check window is taken as the sign of a running window manager.
  std::string text = check.items.empty() ? "no window manager" : "a window manager";
  const auto windows = managedWindows();
  text += ", " + std::to_string(windows.size()) + " managed windows";
  for (XWindow window : windows) {
    const QRect area = clientArea(window);
    // One line per window: hex id, pid, quoted title, client size and place as WxH+X+Y, then "
    // dialog" and " minimised" when they apply.
    text += QStringLiteral("\n  0x%1 pid %2 \"%3\" %4x%5+%6+%7%8%9")
                .arg(window, 0, 16)
                .arg(processOf(window))
                .arg(title(window))
                .arg(area.width())
                .arg(area.height())
                .arg(area.x())
                .arg(area.y())
                .arg(isDialog(window) ? u" dialog" : u"")
                .arg(minimized(window) ? u" minimised" : u"")
                .toStdString();
  }
  return text;
}
