#pragma once

// The X tools the tests look at the display with (xdotool, xprop, xwininfo, import).

#include <QString>
#include <QStringList>

namespace test_support {

struct ToolRun {
  bool succeeded = false;  // ended by itself, with exit code 0, within the time
  QString output;
  QString errors;
};

// Runs the tool on the test's display and waits up to 20 seconds for it to end.
ToolRun runXTool(const QString& program, const QStringList& arguments);

}  // namespace test_support
