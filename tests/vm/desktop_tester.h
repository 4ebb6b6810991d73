#pragma once

// The tester as the desktop's user starts it: from a fresh copy of the build's program
// folder that the user owns, with the settings the case gives, on the desktop's XWayland.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <utility>
#include <vector>

#include "tests/e2e/tester.h"
#include "tests/e2e/x_screen.h"

// A settings file's key in its section, and the value a case starts with.
struct StartSetting {
  QString section;
  QString key;
  QString value;
};

class DesktopTester {
 public:
  // environment: NAME=value for the program, beside the desktop's own.
  DesktopTester(const XScreen& screen, const std::vector<StartSetting>& settings,
                const QStringList& environment = {});
  Tester& operator*() { return *tester_; }
  Tester* operator->() { return tester_.get(); }

  // What a window manager does to minimise a window and bring it back: sway ignores the
  // program's own request to minimise, so this is how its window is restored.
  void unmapAndMapAgain();

 private:
  QTemporaryDir base_;
  std::unique_ptr<Tester> tester_;
};
