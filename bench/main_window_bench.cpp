// Figures of the whole tester: how soon a press lights its panel on the screen, what
// the idle poll costs, and how long the program takes to show its window.
//
//   main_window_bench latency [presses]   press -> panel aqua and painted, in this process
//   main_window_bench idle [seconds]      CPU of this process's window idling at the 10 ms poll
//   main_window_bench program-idle PROGRAM [seconds]   the same for the built program
//   main_window_bench startup PROGRAM [starts]          start -> main window mapped
//   main_window_bench idle-side-by-side PROGRAM BARE [seconds] [EARLIER]
//       idle CPU of the built program (no joystick), of this process's window (virtual
//       joystick attached) and of a bare 10 ms sleep loop, all measured over the same time;
//       with EARLIER, an earlier build of the program beside them
//   main_window_bench start-side-by-side PROGRAM PEER PEER_TITLE [starts]
//       start -> window mapped and peak resident memory of the built program and of a
//       peer program, started in turn
//
// Needs an X display (or QT_QPA_PLATFORM=offscreen for latency and idle); startup and
// start-side-by-side need one without a window manager.

#include <SDL.h>
#include <sys/resource.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_window.h"
#include "mainwindow/PochiponSwMain.h"
#include "platform/sdl_controller.h"
#include "ui/program_title.h"

// Last: Xlib defines macros (Button1, None, ...) that clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

using namespace Qt::Literals::StringLiterals;

namespace {

double percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto index =
      static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[index];
}

void report(const char* what, const std::vector<double>& ms) {
  std::printf("%s: n=%zu median=%.2f ms p99=%.2f ms min=%.2f ms max=%.2f ms\n", what, ms.size(),
              percentile(ms, 0.5), percentile(ms, 0.99), *std::min_element(ms.begin(), ms.end()),
              *std::max_element(ms.begin(), ms.end()));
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

// The same summed over all the process's threads, and how often they were woken to run.
struct SchedTotals {
  double cpuSeconds = 0;
  double runs = 0;
};

SchedTotals schedTotalsOf(const QString& pid) {
  SchedTotals totals;
  const QDir tasks(u"/proc/%1/task"_s.arg(pid));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile stat(tasks.filePath(task + u"/schedstat"_s));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QList<QByteArray> fields = stat.readAll().simplified().split(' ');
    totals.cpuSeconds += fields.value(0).toDouble() / 1e9;
    totals.runs += fields.value(2).toDouble();
  }
  return totals;
}

// Peak resident memory of a running process (VmHWM), in MB.
double peakRssMbOf(qint64 pid) {
  QFile status(u"/proc/%1/status"_s.arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:"))
      return line.mid(6).simplified().split(' ').value(0).toDouble() / 1024;
  }
  return -1;
}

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
  std::printf(
      "idle in process, joystick attached, poll %d ms: %.3f s CPU in %.1f s = %.3f %% of one "
      "core\n",
      bench.window.Timer1.interval(), cpu, elapsed, 100 * cpu / elapsed);
  return 0;
}

// Copies the program into a folder of its own, so that the build's program folder is
// left as it is. Two copies running side by side need two names: the single-instance
// guard goes by the file name.
QString copyOfProgram(const QTemporaryDir& folder, const QString& program,
                      const QString& name = u"PochiponSW"_s) {
  const QString copy = folder.filePath(name);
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

// Whether a newly mapped top-level window carries this name.
bool isWindowNamed(Display* display, Window window, const QString& name) {
  const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, netWmName, 0, 256, False, utf8, &type, &format, &count,
                         &after, &data) != Success ||
      !data)
    return false;
  const bool match =
      QString::fromUtf8(reinterpret_cast<char*>(data), static_cast<qsizetype>(count)) == name;
  XFree(data);
  return match;
}

const QString kTesterTitle = ui::kProgramTitle.toString();

struct StartFigures {
  double toMappedMs = -1;
  double peakRssMb = -1;
};

// Starts a program and waits until its window named `title` is mapped; with settleMs,
// lets it run that much longer and reads its peak resident memory. Then ends it.
StartFigures startOnce(Display* display, const QString& program, const QString& title,
                       int settleMs) {
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, True);
  QProcess process;
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  QElapsedTimer clock;
  clock.start();
  process.start(program, {});
  bool shown = false;
  while (!shown && clock.elapsed() < 30000) {
    XEvent event;
    XNextEvent(display, &event);
    // Without a window manager the window is mapped straight on the root.
    if (event.type == MapNotify) shown = isWindowNamed(display, event.xmap.window, title);
  }
  StartFigures figures;
  figures.toMappedMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  if (settleMs > 0) {
    QThread::msleep(static_cast<unsigned long>(settleMs));
    figures.peakRssMb = peakRssMbOf(process.processId());
  }
  process.kill();
  process.waitForFinished();
  return figures;
}

int startup(const QString& program, int starts) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  QTemporaryDir folder;
  const QString copy = copyOfProgram(folder, program);
  std::vector<double> toShown;
  for (int i = 0; i < starts; ++i)
    toShown.push_back(startOnce(display, copy, kTesterTitle, 0).toMappedMs);
  XCloseDisplay(display);
  report("start -> main window mapped", toShown);
  return 0;
}

double median(const std::vector<double>& values) { return percentile(values, 0.5); }

// The tester and a peer started in turn, each first every other time, so that a change
// of the machine's load falls on both alike.
int startSideBySide(const QString& program, const QString& peer, const QString& peerTitle,
                    int starts) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  QTemporaryDir folder;
  const QString copy = copyOfProgram(folder, program);
  constexpr int kSettleMs = 1000;
  std::vector<double> testerMs, peerMs, testerRss, peerRss;
  for (int i = 0; i < starts; ++i) {
    for (int turn = 0; turn < 2; ++turn) {
      if ((turn + i) % 2 == 0) {
        const StartFigures tester = startOnce(display, copy, kTesterTitle, kSettleMs);
        testerMs.push_back(tester.toMappedMs);
        testerRss.push_back(tester.peakRssMb);
      } else {
        const StartFigures other = startOnce(display, peer, peerTitle, kSettleMs);
        peerMs.push_back(other.toMappedMs);
        peerRss.push_back(other.peakRssMb);
      }
    }
  }
  XCloseDisplay(display);
  report("tester: start -> main window mapped", testerMs);
  report("peer:   start -> main window mapped", peerMs);
  std::printf("tester: peak RSS median %.1f MB (min %.1f, max %.1f)\n", median(testerRss),
              *std::min_element(testerRss.begin(), testerRss.end()),
              *std::max_element(testerRss.begin(), testerRss.end()));
  std::printf("peer:   peak RSS median %.1f MB (min %.1f, max %.1f)\n", median(peerRss),
              *std::min_element(peerRss.begin(), peerRss.end()),
              *std::max_element(peerRss.begin(), peerRss.end()));
  std::printf("ratio start (tester / peer, medians): %.2f\n", median(testerMs) / median(peerMs));
  std::printf("ratio peak RSS (tester / peer, medians): %.2f\n",
              median(testerRss) / median(peerRss));
  return 0;
}

// The three idle side by side over the same seconds, each as CPU per 10 ms period.
int idleSideBySide(const QString& program, const QString& bare, int seconds,
                   const QString& earlier) {
  QTemporaryDir folder;
  QProcess tester;
  tester.setStandardErrorFile(QProcess::nullDevice());
  tester.start(copyOfProgram(folder, program), {});
  QProcess loop;
  loop.start(bare, {});
  QProcess earlierTester;
  earlierTester.setStandardErrorFile(QProcess::nullDevice());
  if (!earlier.isEmpty())
    earlierTester.start(copyOfProgram(folder, earlier, u"PochiponSW-earlier"_s), {});
  if (!tester.waitForStarted() || !loop.waitForStarted()) return 1;
  if (!earlier.isEmpty() && !earlierTester.waitForStarted()) return 1;
  BenchWindow bench;
  processEventsFor(3000);

  struct Measured {
    const char* what;
    QString pid;
    SchedTotals before;
    SchedTotals after;
  };
  std::vector<Measured> measured{
      {"bare 10 ms clock_nanosleep loop", QString::number(loop.processId()), {}, {}},
      {"tester, no controller", QString::number(tester.processId()), {}, {}},
      {"tester window, virtual joystick attached",
       QString::number(QCoreApplication::applicationPid()),
       {},
       {}},
  };
  if (!earlier.isEmpty())
    measured.push_back(
        {"earlier build, no controller", QString::number(earlierTester.processId()), {}, {}});
  for (Measured& m : measured) m.before = schedTotalsOf(m.pid);
  QElapsedTimer wall;
  wall.start();
  processEventsFor(seconds * 1000);
  const double elapsed = static_cast<double>(wall.nsecsElapsed()) / 1e9;
  for (Measured& m : measured) m.after = schedTotalsOf(m.pid);

  const double periods = elapsed / 0.010;
  double bareUsPerPeriod = 0;
  for (const Measured& m : measured) {
    const double cpu = m.after.cpuSeconds - m.before.cpuSeconds;
    const double usPerPeriod = cpu / periods * 1e6;
    if (bareUsPerPeriod == 0) bareUsPerPeriod = usPerPeriod;
    std::printf(
        "%-42s %.3f s CPU in %.1f s = %.3f %% of one core, %.1f us per 10 ms, "
        "%.0f runs, ratio to bare %.2f\n",
        m.what, cpu, elapsed, 100 * cpu / elapsed, usPerPeriod, m.after.runs - m.before.runs,
        usPerPeriod / bareUsPerPeriod);
  }
  std::printf("poll of the window: %d ms\n", bench.window.Timer1.interval());
  for (QProcess* process : {&tester, &loop, &earlierTester}) {
    process->kill();
    process->waitForFinished();
  }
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
  if (mode == "idle-side-by-side" && argc > 3) {
    QApplication application(argc, argv);
    return idleSideBySide(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          argc > 4 ? std::atoi(argv[4]) : 20,
                          argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString());
  }
  if (mode == "start-side-by-side" && argc > 4) {
    QCoreApplication application(argc, argv);
    return startSideBySide(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                           QString::fromLocal8Bit(argv[4]), argc > 5 ? std::atoi(argv[5]) : 20);
  }
  if ((mode == "program-idle" || mode == "startup") && argc > 2) {
    QCoreApplication application(argc, argv);
    const QString program = QString::fromLocal8Bit(argv[2]);
    if (mode == "program-idle") return programIdle(program, argc > 3 ? std::atoi(argv[3]) : 10);
    return startup(program, argc > 3 ? std::atoi(argv[3]) : 20);
  }
  std::fprintf(stderr,
               "usage: %s latency [presses] | idle [seconds] | program-idle PROGRAM [seconds] | "
               "startup PROGRAM [starts] | idle-side-by-side PROGRAM BARE [seconds] [EARLIER] | "
               "start-side-by-side PROGRAM PEER PEER_TITLE [starts]\n",
               argv[0]);
  return 2;
}
