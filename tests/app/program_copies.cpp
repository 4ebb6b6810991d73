/*
 * Helpers for tests that drive real copies of the program on an X display through command-line
 * tools: xdotool finds windows, xwininfo and xprop read their geometry and title, and import takes
 * a screenshot. ProgramCopies places copies of the built program under chosen file names in its
 * own folder. It starts them with the xcb platform and a dummy audio driver, and kills any still
 * running when it is destroyed.
 */
#include "tests/app/program_copies.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

#include "tests/support/x_tools.h"

using namespace Qt::Literals::StringLiterals;

namespace testing_x {

QString runTool(const QString& program, const QStringList& arguments) {
  const test_support::ToolRun run = test_support::runXTool(program, arguments);
  // A failed tool run gives an empty string, so callers parse empty output rather than handle an
  // error.
  return run.succeeded ? run.output : QString();
}

std::vector<QString> windowsNamed(const QString& pattern) {
  // xdotool's search ends with an X error when a window goes away while it walks the
  // tree, as an exiting copy's windows do; that says nothing about the others.
  constexpr int kTries = 5;
  QString found;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    QProcess search;
    search.start(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, pattern});
    search.waitForFinished(20000);
    // Only a run with no X error is kept; if all five tries report one, found stays empty and no
    // windows are returned.
    if (!search.readAllStandardError().contains("X Error")) {
      found = QString::fromUtf8(search.readAllStandardOutput());
      break;
    }
  }
  std::vector<QString> windows;
  for (const QString& line : found.split(u'\n', Qt::SkipEmptyParts)) windows.push_back(line);
  return windows;
}

// Polls every 100 ms until exactly count windows match, not merely at least count; on timeout it
// returns the last list, so callers check its size.
std::vector<QString> waitForWindows(const QString& pattern, std::size_t count, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  std::vector<QString> windows;
  do {
    windows = windowsNamed(pattern);
    if (windows.size() == count) return windows;
    QThread::msleep(100);
  } while (!deadline.hasExpired());
  return windows;
}

QRect clientArea(const QString& window) {
  const QString info = runTool(u"xwininfo"_s, {u"-id"_s, window});
  auto number = [&](const char* label) {
    const QRegularExpression line(QString::fromLatin1(label) + u":\\s*(-?\\d+)"_s);
    // A label missing from the output gives 0, since toInt of an empty capture is 0.
    return line.match(info).captured(1).toInt();
  };
  return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"),
               number("Width"), number("Height"));
}

QString netWmName(const QString& window) {
  const QString line =
      runTool(u"xprop"_s, {u"-id"_s, window, u"-notype"_s, u"_NET_WM_NAME"_s}).trimmed();
  const qsizetype open = line.indexOf(u'"');
  // xprop prints the name between quotes, so output without a quote or not ending in one gives an
  // empty name.
  if (open < 0 || !line.endsWith(u'"')) return {};
  return line.mid(open + 1, line.size() - open - 2);
}

QImage screenshot() {
  // The folder and the PNG in it are removed on return, after QImage has loaded the file; a failed
  // capture gives a null image.
  QTemporaryDir folder;
  const QString file = folder.filePath(u"screen.png"_s);
  runTool(u"import"_s, {u"-window"_s, u"root"_s, file});
  return QImage(file);
}

ProgramCopies::ProgramCopies() = default;

ProgramCopies::~ProgramCopies() {
  for (auto& process : processes_) {
    if (process->state() == QProcess::NotRunning) continue;
    // Each copy still running is killed and waited on for up to 5 seconds.
    process->kill();
    process->waitForFinished(5000);
  }
}

QString ProgramCopies::copyAs(const QString& fileName) {
  const QString path = folder_.filePath(fileName);
  QFile::copy(QString::fromUtf8(POCHI_PROGRAM), path);
  // Adds the owner's execute bit so the copy can be started whatever permissions it was given.
  QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
  return path;
}

QProcess& ProgramCopies::start(const QString& fileName) {
  auto process = std::make_unique<QProcess>();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
  env.insert(u"SDL_AUDIODRIVER"_s, u"dummy"_s);
  process->setProcessEnvironment(env);
  // Forwarded channels pass the copy's output to the test's own, so nothing has to be read from
  // the process.
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->start(folder_.filePath(fileName), {});
  process->waitForStarted(10000);
  // The QProcess lives behind a unique_ptr, so the returned reference stays valid as more copies
  // are pushed.
  processes_.push_back(std::move(process));
  return *processes_.back();
}

}  // namespace testing_x
