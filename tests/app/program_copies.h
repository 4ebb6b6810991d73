#pragma once

// Copies of the built program in a folder of their own, started as real processes on
// the test's X display, and the X tools that look at their windows.

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace testing_x {

// Runs a command line tool and returns what it printed; empty when it failed.
QString runTool(const QString& program, const QStringList& arguments);

// X windows whose name matches the regular expression (xdotool's search), mapped only.
std::vector<QString> windowsNamed(const QString& pattern);
// Waits up to timeoutMs for exactly `count` such windows; returns them.
std::vector<QString> waitForWindows(const QString& pattern, std::size_t count,
                                    int timeoutMs = 20000);

// The window's client area on the screen.
QRect clientArea(const QString& window);
// The window's _NET_WM_NAME.
QString netWmName(const QString& window);
// The whole screen, as the user sees it.
QImage screenshot();

class ProgramCopies {
 public:
  ProgramCopies();
  ~ProgramCopies();

  // Copies the built program into the folder under the given file name.
  QString copyAs(const QString& fileName);
  // Starts a copy; the process lives until the test ends or it exits.
  QProcess& start(const QString& fileName);

 private:
  QTemporaryDir folder_;
  std::vector<std::unique_ptr<QProcess>> processes_;
};

}  // namespace testing_x
