/*
 * Starts the tool with QProcess and counts it as succeeded only if it ends on its own within 20000
 * ms with exit code 0; output and errors are read either way.
 */
#include "tests/support/x_tools.h"

#include <QProcess>

namespace test_support {

ToolRun runXTool(const QString& program, const QStringList& arguments) {
  QProcess tool;
  tool.start(program, arguments);
  ToolRun run;
  run.succeeded = tool.waitForFinished(20000) && tool.exitStatus() == QProcess::NormalExit &&
                  tool.exitCode() == 0;
  run.output = QString::fromUtf8(tool.readAllStandardOutput());
  run.errors = QString::fromUtf8(tool.readAllStandardError());
  return run;
}

}  // namespace test_support
