/*
 * Starts the program as a user would and watches it from outside through the X screen.
 * ProgramFolder copies the build's program folder into a fresh temporary folder. Tester starts
 * that copy with umockdev's preload pointed at the switch box's testbed, SDL writing sound to a
 * per-run file and all output going to a per-run log. The second constructor goes through a
 * wrapping command instead, so the program's pid must be found among the command's descendants.
 * Every client-relative method uses the window stored by waitForMainWindow, so that call comes
 * first.
 */
#include "tests/e2e/tester.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "tests/e2e/switch_box.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The main window's client width; it tells the main window apart from other windows with the same
// title that are not dialogs.
constexpr int kClientWidth = 846;
// A point of each panel's face left of its picture box.
constexpr QPoint kPanelFace{4, 70};

// Puts umockdev's preload library in front of what LD_PRELOAD already holds, or leaves the value
// alone if the library is listed. For example, "libfoo.so" becomes
// "libumockdev-preload.so.0:libfoo.so", and an empty value becomes the library alone.
QString preloadWithUmockdev(const QString& preload) {
  const QString library = u"libumockdev-preload.so.0"_s;
  if (preload.contains(library)) return preload;
  return preload.isEmpty() ? library : library + u':' + preload;
}

}  // namespace

// The copy goes to <temp>/PochiponSW; fs::copy throws if it fails. The program file is renamed
// only when another name is asked for, and that name is what the program sees as its own.
ProgramFolder::ProgramFolder(const QString& programName) : programName_(programName) {
  if (!base_.isValid()) throw std::runtime_error("no temporary folder");
  namespace fs = std::filesystem;
  const fs::path copy = fs::path(base_.path().toStdString()) / "PochiponSW";
  fs::copy(POCHI_PROGRAM_DIR, copy, fs::copy_options::recursive);
  // A settings file left by a manual run of the build is no part of a fresh install.
  fs::remove(copy / "PochiponSW.ini");
  if (programName_ != builtProgramName())
    fs::rename(copy / builtProgramName().toStdString(), copy / programName_.toStdString());
}

// The trailing slash lets filePath append a name directly.
QString ProgramFolder::path() const { return base_.filePath(u"PochiponSW/"_s); }

Tester::Tester(const ProgramFolder& folder, const SwitchBox& box, const XScreen& screen,
               const EnvironmentChanges& changes)
    : screen_(screen), programName_(folder.programName()) {
  // Numbers every Tester made in this test process, so a restart within one case writes new files:
  // the first writes sound-1.raw and program-1.log, the second sound-2.raw and program-2.log.
  static int runs = 0;
  const QString run = QString::number(++runs);
  soundFile_ = folder.besidePath(u"sound-"_s + run + u".raw"_s);
  logFile_ = folder.besidePath(u"program-"_s + run + u".log"_s);

  // The case's changes are applied after the fixed settings, so a case can override or remove any
  // of them, including the preload.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(u"UMOCKDEV_DIR"_s, QString::fromStdString(box.root()));
  environment.insert(u"LD_PRELOAD"_s, preloadWithUmockdev(environment.value(u"LD_PRELOAD"_s)));
  environment.insert(u"SDL_AUDIODRIVER"_s, u"disk"_s);
  environment.insert(u"SDL_DISKAUDIOFILE"_s, soundFile_);
  environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
  for (const auto& [name, value] : changes) {
    if (value)
      environment.insert(name, *value);
    else
      environment.remove(name);
  }
  process_.setProcessEnvironment(environment);
  // Both stdout and stderr go to the log file that log() reads back.
  process_.setProcessChannelMode(QProcess::MergedChannels);
  process_.setStandardOutputFile(logFile_);
  // The working directory is the temporary base beside the program folder, not the program folder
  // itself.
  process_.setWorkingDirectory(folder.besidePath({}));
  process_.start(folder.programPath(), {});
  if (!process_.waitForStarted(20000)) throw std::runtime_error("the program did not start");
}

// No environment is set here, so the command inherits this process's environment. programName_
// keeps the built name, which pid() searches for.
Tester::Tester(const XScreen& screen, const QStringList& command, const QString& logFile)
    : screen_(screen), logFile_(logFile), throughCommand_(true) {
  process_.setProcessChannelMode(QProcess::MergedChannels);
  process_.setStandardOutputFile(logFile_);
  process_.start(command.first(), command.mid(1));
  if (!process_.waitForStarted(20000)) throw std::runtime_error("the command did not start");
}

// Nothing is done if the process has already ended. If pid() is still 0, only the command is
// killed. The wait lasts at most 10 s.
Tester::~Tester() {
  if (process_.state() == QProcess::NotRunning) return;
  // A starting command does not pass its kill on to the program.
  if (throughCommand_ && pid()) ::kill(static_cast<pid_t>(pid()), SIGKILL);
  process_.kill();
  process_.waitForFinished(10000);
}

// Searches breadth-first from the command through /proc/<pid>/task/<pid>/children. It returns the
// first descendant, other than the command itself, whose /proc/<pid>/exe target has the file name
// programName_. That pid is cached in programPid_; while no such descendant exists, it returns 0
// and caches nothing.
qint64 Tester::pid() const {
  if (!throughCommand_) return process_.processId();
  if (programPid_) return programPid_;
  // The program is the first descendant of the command that runs the program file; its
  // process name may be that of a link it was started through.
  std::vector<qint64> parents{process_.processId()};
  // The loop also stops on a 0 pid, which the process id is once the command is no longer running.
  while (!parents.empty() && parents.front()) {
    const qint64 parent = parents.front();
    parents.erase(parents.begin());
    const QString task = u"/proc/%1/task/%1/"_s.arg(parent);
    if (parent != process_.processId() &&
        QFileInfo(QFile::symLinkTarget(u"/proc/%1/exe"_s.arg(parent))).fileName() == programName_)
      return programPid_ = parent;
    QFile children(task + u"children"_s);
    // A process that has already exited has no children file to read, so it is skipped.
    if (!children.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& child : children.readAll().split(' '))
      if (!child.trimmed().isEmpty()) parents.push_back(child.trimmed().toLongLong());
  }
  return 0;
}

QString Tester::title() { return u"「ぽちぽちテスター。」"_s; }

// Polls every 20 ms. It also stops once the program has exited; window_ is then still 0 and false
// is returned. The wait for panel 1 to turn white, its first paint, gets its own full timeout.
bool Tester::waitForMainWindow(std::chrono::milliseconds timeout) {
  const bool found = waitUntil(
      [&] {
        for (XWindow window : screen_.windowsOfProcess(pid())) {
          if (screen_.title(window) == title() && !screen_.isDialog(window) &&
              screen_.clientArea(window).width() == kClientWidth) {
            window_ = window;
            return true;
          }
        }
        return !running();
      },
      timeout, std::chrono::milliseconds(20));
  if (!found || !window_) return false;
  return waitUntil([&] { return panelColor(1) == colors::white; }, timeout);
}

QRect Tester::clientArea() const { return screen_.clientArea(window_); }

// The outer height is the client height plus the frame's top and bottom extents as the window
// manager reports them.
int Tester::outerHeight() const {
  const QMargins frame = screen_.frameExtents(window_);
  return clientArea().height() + frame.top() + frame.bottom();
}

bool Tester::waitForOuterHeight(int height, std::chrono::milliseconds timeout) const {
  return waitUntil([&] { return outerHeight() == height; }, timeout);
}

void Tester::click(QPoint inClient, xdotool::Button button) const {
  xdotool::click(onScreen(inClient), button);
}

void Tester::doubleClick(QPoint inClient) const { xdotool::doubleClick(onScreen(inClient)); }

// The pointer is moved first, then the area is grabbed every 100 ms until two grabs in a row
// match, for at most 2 s. The last grab becomes the baseline, so a hover repaint is not taken for
// the click's effect. If the area never settles, the latest grab is used anyway.
bool Tester::clickAndSeeChange(const places::Place& place,
                               std::chrono::milliseconds timeout) const {
  const QRect area = place.area.translated(clientArea().topLeft());
  const QPoint inClient = place.point();
  // The pointer's arrival repaints some controls (hover); that must not count.
  xdotool::moveTo(onScreen(inClient));
  QImage before = screen_.grab(area);
  waitUntil(
      [&] {
        const QImage now = screen_.grab(area);
        const bool settled = now == before;
        before = now;
        return settled;
      },
      std::chrono::seconds(2), std::chrono::milliseconds(100));
  click(inClient);
  return waitUntil([&] { return screen_.grab(area) != before; }, timeout,
                   std::chrono::milliseconds(20));
}

// Reads a single pixel: for a panel whose rectangle starts at (x, y) in the client, the pixel at
// (x+4, y+70).
QColor Tester::panelColor(int n) const {
  return screen_.pixel(onScreen(places::panel(n).topLeft() + kPanelFace));
}

std::vector<QColor> Tester::panelColors(int count) const {
  std::vector<QColor> colors;
  const QPoint origin = clientArea().topLeft();
  for (int n = 1; n <= count; ++n)
    colors.push_back(screen_.pixel(origin + places::panel(n).topLeft() + kPanelFace));
  return colors;
}

// Polls every 2 ms. The time is taken right after the read that matched, so it falls after the
// colour appeared.
std::optional<std::chrono::steady_clock::time_point> Tester::whenPanelShows(
    int n, const QColor& color, std::chrono::milliseconds timeout) const {
  std::optional<std::chrono::steady_clock::time_point> seen;
  waitUntil(
      [&] {
        if (panelColor(n) == color) seen = std::chrono::steady_clock::now();
        return seen.has_value();
      },
      timeout, std::chrono::milliseconds(2));
  return seen;
}

// Polls every 10 ms and stops at the first poll where any panel is not white, reporting only that
// poll, for example "panel 3 #00ffff ". If every panel stays white, it returns an empty string
// after the whole period.
std::string Tester::panelsLitWithin(std::chrono::milliseconds period) const {
  std::string seen;
  waitUntil(
      [&] {
        const auto colors = panelColors();
        for (std::size_t i = 0; i < colors.size(); ++i) {
          if (colors[i] != colors::white)
            seen += "panel " + std::to_string(i + 1) + " " + colors[i].name().toStdString() + " ";
        }
        return !seen.empty();
      },
      period, std::chrono::milliseconds(10));
  return seen;
}

// Before waitForMainWindow, window_ is 0, so every window of the process is included.
std::vector<XWindow> Tester::dialogs() const {
  std::vector<XWindow> result;
  for (XWindow window : screen_.windowsOfProcess(pid())) {
    if (window != window_) result.push_back(window);
  }
  return result;
}

std::optional<XWindow> Tester::waitForDialog(std::chrono::milliseconds timeout) {
  std::optional<XWindow> found;
  waitUntil(
      [&] {
        const auto windows = dialogs();
        if (!windows.empty()) found = windows.back();
        return found.has_value();
      },
      timeout, std::chrono::milliseconds(20));
  return found;
}

bool Tester::waitForFocus(XWindow window, std::chrono::milliseconds timeout) const {
  return waitUntil([&] { return screen_.focusedWindow() == window; }, timeout,
                   std::chrono::milliseconds(20));
}

bool Tester::waitForExit(std::chrono::milliseconds timeout) {
  return waitUntil([&] { return !running(); }, timeout, std::chrono::milliseconds(20));
}

// Skips non-numeric entries of /proc and this program's own pid. comm is compared with the first
// 15 bytes of the name's UTF-8, so longer names still match. If /proc cannot be read, error is set
// and the loop runs over nothing. The result is the pids found, each followed by a space.
std::string Tester::otherCopies() const {
  namespace fs = std::filesystem;
  std::string found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos ||
        pid == std::to_string(this->pid()))
      continue;
    // The kernel keeps the first 15 bytes of a process's name.
    QFile command(QString::fromStdString(entry.path().string() + "/comm"));
    if (command.open(QIODevice::ReadOnly) &&
        command.readAll().trimmed() == programName_.toUtf8().left(15))
      found += pid + " ";
  }
  return found;
}

std::string Tester::log() const {
  QFile file(logFile_);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}
