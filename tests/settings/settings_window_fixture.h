#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

#include "mainwindow/PochiponSwMain.h"
#include "tests/support/fakes/fake_platform.h"
#include "ui/virtual_clock.h"

// The real main window on the virtual clock with the platform fakes, started in a
// temporary program folder of its own. Message boxes are recorded instead of shown;
// whileMessageOpen runs while a box would be open.
class SettingsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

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
  ui::VirtualClock clock;
  std::unique_ptr<fakes::FakePlatform> fake;
  std::unique_ptr<TKoroSwitch> window;
  std::vector<QString> messages;
  std::function<void(const QString& text)> whileMessageOpen;
};
