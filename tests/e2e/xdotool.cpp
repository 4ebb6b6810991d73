#include "tests/e2e/xdotool.h"

#include <gtest/gtest.h>

#include "tests/support/x_tools.h"

using namespace Qt::Literals::StringLiterals;

namespace xdotool {

namespace {

void run(const QStringList& arguments) {
  const test_support::ToolRun run = test_support::runXTool(u"xdotool"_s, arguments);
  EXPECT_TRUE(run.succeeded) << "xdotool " << arguments.join(u' ').toStdString() << ": "
                             << run.errors.toStdString();
}

// Without --sync, which waits for a motion that never comes when the pointer is there
// already; the X server takes the move before the click that follows it anyway.
QStringList moveArguments(QPoint onScreen) {
  return {u"mousemove"_s, QString::number(onScreen.x()), QString::number(onScreen.y())};
}

}  // namespace

void moveTo(QPoint onScreen) { run(moveArguments(onScreen)); }

void click(QPoint onScreen, Button button) {
  run(moveArguments(onScreen) + QStringList{u"click"_s, QString::number(button)});
}

void doubleClick(QPoint onScreen) {
  run(moveArguments(onScreen) + QStringList{u"click"_s, u"--repeat"_s, u"2"_s, u"1"_s});
}

void key(const QString& keys) { run({u"key"_s, keys}); }

void type(const QString& text) { run({u"type"_s, text}); }

void activate(unsigned long window) {
  run({u"windowactivate"_s, u"--sync"_s, QString::number(window)});
}

}  // namespace xdotool
