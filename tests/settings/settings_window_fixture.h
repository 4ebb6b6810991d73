#pragma once

#include <gtest/gtest.h>
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "mainwindow/PochiponSwMain.h"
#include "tests/support/window_test.h"

// The real main window on the virtual clock with the platform fakes, started in a
// temporary program folder of its own. Message boxes are recorded instead of shown.
class SettingsWindowTest : public ui_test::WindowTest {
 protected:
  void SetUp() override;

  // The program folder, ending with '/'; a test may point it elsewhere before start().
  QString folder;
  QString settingsPath() const;

  // The settings file as raw bytes, and the same from text (CP932, lines as written).
  void putSettings(const QByteArray& bytes) const;
  void putSettingsText(const QString& text) const;
  QByteArray settingsBytes() const;

  // Constructing the window runs FormCreate and so loads the settings.
  TKoroSwitch& start();
  // Closes the window as its close box does; the close saves the settings.
  void closeWindow();
  // Closes the window and starts a new one in the same folder, as the next run would.
  TKoroSwitch& restart();

  QTemporaryDir dir;
  std::unique_ptr<TKoroSwitch> window;
};
