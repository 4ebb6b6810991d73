// Figures of the whole tester: how soon a press lights its panel on the screen, what
// the idle poll costs, and how long the program takes to show its window.
//
//   main_window_bench latency [presses]   press -> panel aqua and painted, in this process
//   main_window_bench idle [seconds]      CPU of this process's window idling at the 10 ms poll
//   main_window_bench program-idle PROGRAM [seconds]   the same for the built program
//   main_window_bench startup PROGRAM [starts]          start -> main window mapped
//
// Needs an X display (or QT_QPA_PLATFORM=offscreen for latency and idle); startup needs
// one without a window manager.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "mainwindow/PochiponSwMain.h"
#include "platform/sdl_controller.h"

// Last: Xlib defines macros (Button1, None, ...) that clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

using namespace Qt::Literals::StringLiterals;

namespace {

double percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[index];
}

void report(const char* what, const std::vector<double>& ms) {
  std::printf("%s: n=%zu median=%.2f ms p99=%.2f ms min=%.2f ms max=%.2f ms\n", what, ms.size(),
              percentile(ms, 0.5), percentile(ms, 0.99),
              *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()));
}

double cpuSecondsOfThisProcess() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// CPU time of another process from its scheduler statistics (nanoseconds on the CPU).
double cpuSecondsOf(qint64 pid) {
  QFile stat(u"/proc/%1/schedstat"_s.arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return -1;
  return stat.readAll().split(' ').value(0).toDouble() / 1e9;
}

// Runs the event loop for a while, as the program's own loop would: asleep between events.
void processEventsFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

// Services the measured paths never reach: event mode stays off.
struct Unused final : platform::InputInjector, platform::SoundPlayer, platform::Pause,
                      platform::Shell {
  bool available() const override { return false; }
  void keyDown(std::uint8_t) override {}
  void keyUp(std::uint8_t) override {}
  platform::Point cursorPos() override { return {}; }
  void leftButtonDown() override {}
  void leftButtonUp() override {}
  void playSync(const std::string&) override {}
  void sleep(int) override {}
  bool openUrl(const QString&) override { return false; }
  bool startDetached(const QString&, const QStringList&, const QString&) override { return false; }
};

// One of SDL's virtual joysticks with eight buttons, plugged in for the bench's life.
class SwitchBox {
 public:
  SwitchBox() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_ARCADE_PAD;
    desc.nbuttons = 8;
    desc.name = "switch box";
    handle_ = SDL_JoystickOpen(SDL_JoystickAttachVirtualEx(&desc));
  }
  ~SwitchBox() { SDL_JoystickClose(handle_); }
  void set(bool pressed) {
    SDL_JoystickSetVirtualButton(handle_, 0, pressed ? SDL_PRESSED : SDL_RELEASED);
  }

 private:
  SDL_Joystick* handle_ = nullptr;
};

// The real window with the real controller against the virtual switch box, on the real
// clock.
struct BenchWindow {
  BenchWindow() {
    // Press reaction without filters, polling every 10 ms, whatever the settings say.
    window.TebureChkBox.setChecked(false);
    window.HanasenaiChkBox.setChecked(false);
    window.OshiteHannouRadioButton.setChecked(true);
    window.show();
    processEventsFor(500);
  }

  struct Sdl {
    Sdl() {
      SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
      SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    }
  } sdl;
  SwitchBox box;
  platform::SdlController controller;
  Unused unused;
  TKoroSwitch window{platform::Services{controller, unused, unused, unused, unused}};
};

// Processes events until the panel has the colour and has been painted since `before`;
// the time since `clock` started when the colour changed is kept in `colourAtMs`.
void waitForPaint(ui::Panel& panel, const QColor& color, int before, const QElapsedTimer& clock,
                  double& colourAtMs) {
  colourAtMs = -1;
  while (panel.color() != color || panel.repaintCount() == before) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (colourAtMs < 0 && panel.color() == color)
      colourAtMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  }
}

int latency(int presses) {
  BenchWindow bench;
  ui::Panel& panel = bench.window.Panel1;
  std::mt19937 random(1);
  std::uniform_int_distribution<int> offset(0, 9);
  std::vector<double> pressToColour;
  std::vector<double> pressToPaint;
  double colourAt = 0;
  for (int i = 0; i < presses; ++i) {
    // Presses fall anywhere in the poll period, as a user's do.
    processEventsFor(15 + offset(random));
    int painted = panel.repaintCount();
    QElapsedTimer clock;
    clock.start();
    bench.box.set(true);
    waitForPaint(panel, QColor(0, 255, 255), painted, clock, colourAt);
    pressToPaint.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    pressToColour.push_back(colourAt);
    painted = panel.repaintCount();
    bench.box.set(false);
    waitForPaint(panel, Qt::white, painted, clock, colourAt);
  }
  report("press -> panel colour changed", pressToColour);
  report("press -> panel painted", pressToPaint);
  return 0;
}

int idle(int seconds) {
  BenchWindow bench;
  const double before = cpuSecondsOfThisProcess();
  QElapsedTimer wall;
  wall.start();
  processEventsFor(seconds * 1000);
  const double cpu = cpuSecondsOfThisProcess() - before;
  const double elapsed = static_cast<double>(wall.elapsed()) / 1000;
  std::printf("idle in process, joystick attached, poll %d ms: %.3f s CPU in %.1f s = %.3f %% of one core\n",
              bench.window.Timer1.interval(), cpu, elapsed, 100 * cpu / elapsed);
  return 0;
}

// Copies the program into a folder of its own, so that the build's program folder is
// left as it is.
QString copyOfProgram(const QTemporaryDir& folder, const QString& program) {
  const QString copy = folder.filePath(u"PochiponSW"_s);
  QFile::copy(program, copy);
  return copy;
}

int programIdle(const QString& program, int seconds) {
  QTemporaryDir folder;
  QProcess process;
  process.start(copyOfProgram(folder, program), {});
  if (!process.waitForStarted()) return 1;
  QThread::sleep(2);
  const double before = cpuSecondsOf(process.processId());
  QElapsedTimer wall;
  wall.start();
  QThread::sleep(seconds);
  const double cpu = cpuSecondsOf(process.processId()) - before;
  const double elapsed = static_cast<double>(wall.elapsed()) / 1000;
  std::printf("idle program, no joystick: %.3f s CPU in %.1f s = %.3f %% of one core\n", cpu,
              elapsed, 100 * cpu / elapsed);
  process.kill();
  process.waitForFinished();
  return 0;
}

// Whether a newly mapped top-level window is the tester's main window.
bool isMainWindow(Display* display, Window window) {
  const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, netWmName, 0, 256, False, utf8, &type, &format, &count,
                         &after, &data) != Success || !data)
    return false;
  const bool match = QString::fromUtf8(reinterpret_cast<char*>(data), static_cast<qsizetype>(count)) ==
                     u"「ぽちぽちテスター。」"_s;
  XFree(data);
  return match;
}

int startup(const QString& program, int starts) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  QTemporaryDir folder;
  const QString copy = copyOfProgram(folder, program);
  std::vector<double> toShown;
  for (int i = 0; i < starts; ++i) {
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(copy, {});
    bool shown = false;
    while (!shown && clock.elapsed() < 30000) {
      XEvent event;
      XNextEvent(display, &event);
      // Without a window manager the window is mapped straight on the root.
      if (event.type == MapNotify) shown = isMainWindow(display, event.xmap.window);
    }
    toShown.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    process.kill();
    process.waitForFinished();
  }
  XCloseDisplay(display);
  report("start -> main window mapped", toShown);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "latency" || mode == "idle") {
    QApplication application(argc, argv);
    if (mode == "latency") return latency(argc > 2 ? std::atoi(argv[2]) : 500);
    return idle(argc > 2 ? std::atoi(argv[2]) : 10);
  }
  if ((mode == "program-idle" || mode == "startup") && argc > 2) {
    QCoreApplication application(argc, argv);
    const QString program = QString::fromLocal8Bit(argv[2]);
    if (mode == "program-idle") return programIdle(program, argc > 3 ? std::atoi(argv[3]) : 10);
    return startup(program, argc > 3 ? std::atoi(argv[3]) : 20);
  }
  std::fprintf(stderr,
               "usage: %s latency [presses] | idle [seconds] | program-idle PROGRAM [seconds] | "
               "startup PROGRAM [starts]\n",
               argv[0]);
  return 2;
}
