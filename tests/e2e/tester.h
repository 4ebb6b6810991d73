#pragma once

// The built program as the user meets it: started from a fresh copy of its folder with
// the fake switch box, SDL's disk audio driver and the test's X display, and looked at
// through its window.

#include <QColor>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "tests/e2e/window_places.h"
#include "tests/e2e/x_screen.h"
#include "tests/e2e/xdotool.h"
#include "tests/support/wait_until.h"

class SwitchBox;

// A copy of the build's program folder, as a fresh install has it, in a folder of the
// test's own; the test's other files (sound output, pictures) lie beside it. The program
// file may be renamed, as a user may do: its name is the one held against a second start.
class ProgramFolder {
 public:
  explicit ProgramFolder(const QString& programName = builtProgramName());
  static QString builtProgramName() { return QStringLiteral("PochiponSW"); }

  QString path() const;  // ends with '/', as the program's own folder does
  QString filePath(const QString& name) const { return path() + name; }
  QString besidePath(const QString& name) const { return base_.filePath(name); }
  QString programName() const { return programName_; }
  QString programPath() const { return filePath(programName_); }

 private:
  QTemporaryDir base_;
  QString programName_;
};

// Environment variables a case sets for the program (a value) or takes away (none).
using EnvironmentChanges = std::vector<std::pair<QString, std::optional<QString>>>;

class Tester {
 public:
  Tester(const ProgramFolder& folder, const SwitchBox& box, const XScreen& screen,
         const EnvironmentChanges& changes = {});
  // Started by a command that runs the program as another user (runuser ... program),
  // which keeps running as the program's parent and ends with the program's exit status.
  Tester(const XScreen& screen, const QStringList& command, const QString& logFile);
  ~Tester();  // kills the program if it still runs
  Tester(const Tester&) = delete;
  Tester& operator=(const Tester&) = delete;

  static QString title();
  // The program's process; 0 while a starting command has not started it yet.
  qint64 pid() const;

  // Waits for the main window and its first paint (eight or four white panels).
  bool waitForMainWindow(std::chrono::milliseconds timeout = std::chrono::seconds(30));
  XWindow window() const { return window_; }
  QRect clientArea() const;
  int outerHeight() const;
  bool waitForOuterHeight(int height,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  QPoint onScreen(QPoint inClient) const { return clientArea().topLeft() + inClient; }
  void click(QPoint inClient, xdotool::Button button = xdotool::Left) const;
  void doubleClick(QPoint inClient) const;
  // Clicks and waits until the area (in client coordinates) looks different, so the
  // click is known to have been taken before the case goes on.
  bool clickAndSeeChange(const places::Place& place,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

  // Panels 1 to 8, by the colour of their face beside the picture.
  QColor panelColor(int n) const;
  std::vector<QColor> panelColors(int count = 8) const;
  // The moment panel n is first seen in the colour; nothing if not within the timeout.
  std::optional<std::chrono::steady_clock::time_point> whenPanelShows(
      int n, const QColor& color, std::chrono::milliseconds timeout) const;
  // Watches the panels for the period: empty if all stayed white, else what was seen.
  std::string panelsLitWithin(std::chrono::milliseconds period) const;

  // Other windows of the program (message boxes, the notes dialog), newest last.
  std::vector<XWindow> dialogs() const;
  std::optional<XWindow> waitForDialog(std::chrono::milliseconds timeout);
  bool waitForFocus(XWindow window, std::chrono::milliseconds timeout) const;

  void closeWindow() const { screen_.askToClose(window_); }
  bool waitForExit(std::chrono::milliseconds timeout);
  bool running() const { return process_.state() != QProcess::NotRunning; }
  int exitCode() const { return process_.exitCode(); }

  // Where SDL's disk driver writes what the program plays.
  QString soundFile() const { return soundFile_; }
  // What the program printed, for failure messages.
  std::string log() const;
  // Other running programs of this file name: any of them refuses this start.
  std::string otherCopies() const;

 private:
  const XScreen& screen_;
  QString programName_ = ProgramFolder::builtProgramName();
  QString soundFile_;
  QString logFile_;
  QProcess process_;
  bool throughCommand_ = false;
  mutable qint64 programPid_ = 0;
  XWindow window_ = 0;
};

namespace colors {
inline const QColor white{255, 255, 255};
inline const QColor aqua{0, 255, 255};
}  // namespace colors

// This process's own events are handled while it waits (the clipboard needs them).
using test_support::processEventsFor;
using test_support::waitUntil;
