#pragma once

// What the X display shows and knows about its windows, read straight from the X server:
// the managed windows, their names, frames and states, and screen pixels.

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <chrono>
#include <string>
#include <vector>

typedef struct _XDisplay Display;
struct _XImage;
using XImage = struct _XImage;
using XWindow = unsigned long;

class XScreen {
 public:
  XScreen();  // the display of $DISPLAY
  ~XScreen();
  XScreen(const XScreen&) = delete;
  XScreen& operator=(const XScreen&) = delete;

  // Top-level windows the window manager manages, minimised ones included.
  std::vector<XWindow> managedWindows() const;
  std::vector<XWindow> windowsOfProcess(long pid) const;
  // The window's name, in whichever of the two ways the window gives it.
  QString title(XWindow window) const;
  // The name in UTF-8 that window managers read first; empty when the window has none.
  QString netWmName(XWindow window) const;
  long processOf(XWindow window) const;
  bool isDialog(XWindow window) const;

  // The client area on the screen and the frame the window manager put around it.
  QRect clientArea(XWindow window) const;
  QMargins frameExtents(XWindow window) const;
  bool minimized(XWindow window) const;
  // The window manager's frame is mapped at the size the client and its extents make:
  // not in the middle of an animation (openbox shows a restored window's title bar alone
  // for a while, and a click into the client's place then lands below it).
  bool frameSettled(XWindow window) const;
  XWindow focusedWindow() const;

  QColor pixel(QPoint onScreen) const;
  QImage grab(const QRect& onScreen) const;

  // A window manager's ping: true if the program answers within the timeout, which
  // needs its event loop to be running.
  bool answersPing(XWindow window, std::chrono::milliseconds timeout) const;
  // What the close box does: asks the program to close the window.
  void askToClose(XWindow window) const;

  // The window manager and every managed window with its process, title, place and
  // state, for failure messages.
  std::string describe() const;

 private:
  unsigned long atom(const char* name) const;
  // The screen's pixels in the area; null when the display has no picture of it.
  XImage* image(const QRect& onScreen) const;

  Display* display_ = nullptr;
  XWindow root_ = 0;
};
