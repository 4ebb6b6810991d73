#include "platform/xtest_injector.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace platform {

namespace {

struct KeySymOfKey {
  std::uint8_t virtualKey;
  KeySym symbol;  // NoSymbol for the left click, which is a button
};
#define POCHI_KEYSYM_OF_KEY(name, virtualKey, xKeysym, evdevCode, iniKey, caption) \
  KeySymOfKey{virtualKey, xKeysym},
constexpr KeySymOfKey kKeySyms[] = {POCHI_EVENT_KEYS(POCHI_KEYSYM_OF_KEY)};
#undef POCHI_KEYSYM_OF_KEY

// NoSymbol for keys event mode never sends.
KeySym keySymOf(std::uint8_t virtualKey) {
  for (const KeySymOfKey& key : kKeySyms)
    if (key.virtualKey == virtualKey) return key.symbol;
  return NoSymbol;
}

constexpr unsigned kLeftButton = 1;

}  // namespace

XTestInjector::~XTestInjector() {
  if (display_) XCloseDisplay(display_);
}

Display* XTestInjector::display() const {
  if (!opened_) {
    opened_ = true;
    display_ = XOpenDisplay(nullptr);
    int eventBase, errorBase, major, minor;
    if (display_ && !XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor)) {
      XCloseDisplay(display_);
      display_ = nullptr;
    }
  }
  return display_;
}

bool XTestInjector::available() const { return display() != nullptr; }

Readiness XTestInjector::begin() {
  return available() ? Readiness::Ready : Readiness::NoSyntheticInput;
}

void XTestInjector::keyDown(std::uint8_t virtualKey) { key(virtualKey, true); }

void XTestInjector::keyUp(std::uint8_t virtualKey) { key(virtualKey, false); }

Point XTestInjector::cursorPos() {
  Display* d = display();
  if (!d) return {};
  Window root, child;
  int rootX = 0, rootY = 0, windowX, windowY;
  unsigned int buttons;
  XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rootX, &rootY, &windowX, &windowY,
                &buttons);
  return {rootX, rootY};
}

// The button goes down where the pointer is, with no motion event before it.
void XTestInjector::leftButtonDown() { leftButton(true); }

void XTestInjector::leftButtonUp() { leftButton(false); }

// XSync rather than XFlush: the event has been handled by the server when this returns,
// so it comes before anything this program does next.
void XTestInjector::key(std::uint8_t virtualKey, bool press) {
  Display* d = display();
  const KeySym symbol = keySymOf(virtualKey);
  if (!d || symbol == NoSymbol) return;
  const KeyCode code = XKeysymToKeycode(d, symbol);
  if (code == 0) return;
  XTestFakeKeyEvent(d, code, press, CurrentTime);
  XSync(d, False);
}

void XTestInjector::leftButton(bool press) {
  Display* d = display();
  if (!d) return;
  XTestFakeButtonEvent(d, kLeftButton, press, CurrentTime);
  XSync(d, False);
}

}  // namespace platform
