// pochi_x_recorder: an X client that takes the keyboard focus and writes one line for
// every key and button event it receives, so that tests can check what reached it.
//
//   pochi_x_recorder [--output FILE] [--geometry WxH+X+Y] [--title TEXT]
//
// The first line is "ready" once the window is shown and has the focus; then
//   KeyPress|KeyRelease KEYSYM ROOT_X ROOT_Y      e.g. "KeyPress Return 640 512"
//   ButtonPress|ButtonRelease BUTTON ROOT_X ROOT_Y e.g. "ButtonPress 1 10 20"
// Without --geometry the window covers the whole screen. It runs until killed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Options {
  const char* output = nullptr;
  const char* geometry = nullptr;
  const char* title = "pochi_x_recorder";
};

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!value) return false;
    if (std::strcmp(argv[i], "--output") == 0)
      options.output = value;
    else if (std::strcmp(argv[i], "--geometry") == 0)
      options.geometry = value;
    else if (std::strcmp(argv[i], "--title") == 0)
      options.title = value;
    else
      return false;
    ++i;
  }
  return true;
}

// A focus request can race with the window becoming viewable; the next Expose retries.
int reportError(Display* display, XErrorEvent* error) {
  char text[128];
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "pochi_x_recorder: X error: %s\n", text);
  return 0;
}

const char* kindOf(int type) {
  switch (type) {
    case KeyPress:
      return "KeyPress";
    case KeyRelease:
      return "KeyRelease";
    case ButtonPress:
      return "ButtonPress";
    default:
      return "ButtonRelease";
  }
}

std::string keyName(XKeyEvent& event) {
  const KeySym symbol = XLookupKeysym(&event, 0);
  const char* name = symbol == NoSymbol ? nullptr : XKeysymToString(symbol);
  return name ? name : "keycode:" + std::to_string(event.keycode);
}

Window createWindow(Display* display, const Options& options) {
  const int screen = DefaultScreen(display);
  int x = 0, y = 0;
  unsigned width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
  if (options.geometry) XParseGeometry(options.geometry, &x, &y, &width, &height);

  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), x, y, width, height, 0,
                          BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, window, options.title);
  XClassHint classHint{const_cast<char*>("pochi_x_recorder"), const_cast<char*>("PochiXRecorder")};
  XSetClassHint(display, window, &classHint);
  XSizeHints position{};
  position.flags = USPosition | USSize;
  position.x = x;
  position.y = y;
  position.width = static_cast<int>(width);
  position.height = static_cast<int>(height);
  XSetWMNormalHints(display, window, &position);
  XWMHints focus{};
  focus.flags = InputHint;
  focus.input = True;
  XSetWMHints(display, window, &focus);
  XSelectInput(display, window,
               KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | ExposureMask |
                   FocusChangeMask);
  XMapRaised(display, window);
  return window;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: pochi_x_recorder [--output FILE] [--geometry WxH+X+Y] [--title TEXT]\n");
    return 2;
  }
  FILE* out = options.output ? std::fopen(options.output, "w") : stdout;
  if (!out) {
    std::perror(options.output);
    return 1;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "pochi_x_recorder: cannot open the X display\n");
    return 1;
  }
  XSetErrorHandler(reportError);
  const Window window = createWindow(display, options);

  bool ready = false;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
      case Expose:
        if (!ready) XSetInputFocus(display, window, RevertToParent, CurrentTime);
        break;
      case FocusIn:
        if (!ready) {
          ready = true;
          std::fprintf(out, "ready\n");
        }
        break;
      case KeyPress:
      case KeyRelease:
        std::fprintf(out, "%s %s %d %d\n", kindOf(event.type), keyName(event.xkey).c_str(),
                     event.xkey.x_root, event.xkey.y_root);
        break;
      case ButtonPress:
      case ButtonRelease:
        std::fprintf(out, "%s %u %d %d\n", kindOf(event.type), event.xbutton.button,
                     event.xbutton.x_root, event.xbutton.y_root);
        break;
    }
    std::fflush(out);
  }
}
