/*
 * Gives a test its own X connection to place and read the pointer: the constructor opens the
 * default display or throws. moveTo warps on the root window and syncs, and position reads
 * root-window coordinates.
 */
#include "test_pointer.h"

#include <X11/Xlib.h>

#include <stdexcept>

TestPointer::TestPointer() : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("no X display");
}

TestPointer::~TestPointer() { XCloseDisplay(display_); }

void TestPointer::moveTo(int x, int y) {
  XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, x, y);
  XSync(display_, False);
}

platform::Point TestPointer::position() {
  Window root, child;
  int x = 0, y = 0, windowX, windowY;
  unsigned buttons;
  XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &windowX, &windowY,
                &buttons);
  return {x, y};
}
