#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "mainwindow/PochiponSwMain.h"
#include "tests/support/design_settings.h"
#include "tests/support/window_test.h"

// The real main window on the virtual clock with recording platform fakes; message
// boxes are recorded instead of shown. Its program folder is a fresh one with the
// designed options in its settings file.
class MainWindowTest : public ui_test::WindowTest {
 protected:
  using Message = ui_test::ShownMessage;

  void SetUp() override {
    // A restart inside a test (TearDown, then SetUp) starts on fresh fakes too.
    fake = std::make_unique<fakes::FakePlatform>(clock);
    folder = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(folder->isValid());
    writeDesignSettings(programFolder());
    window = std::make_unique<TKoroSwitch>(fake->services(), programFolder());
  }

  QString programFolder() const { return folder->path() + QStringLiteral("/"); }

  void TearDown() override {
    window.reset();
    folder.reset();
  }

  // Shows the window and waits until it is on the screen, as the user would see it.
  void showWindow() {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->widget()->window()));
  }

  // A user's left click near the left end of a control, where a check box or radio
  // button has its indicator.
  static void click(ui::Control& control) {
    const QRect area = control.widget()->rect();
    QTest::mouseClick(control.widget(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(std::min(8, area.width() / 2), area.height() / 2));
  }

  std::unique_ptr<QTemporaryDir> folder;
  std::unique_ptr<TKoroSwitch> window;
};
