/*
 * Gives each test a temporary program folder, writes and reads its PochiponSW.ini there, and
 * builds the real main window on the fake platform in that folder. restart() closes the window so
 * that it saves, drops it, makes a new fake platform on the same clock and starts again, as a
 * second run would.
 */
#include "tests/settings/settings_window_fixture.h"

#include <QFile>

#include "platform/cp932.h"

void SettingsWindowTest::SetUp() {
  ASSERT_TRUE(dir.isValid());
  // Every path the fixture builds is folder plus a file name, so the folder keeps its trailing
  // '/'.
  folder = dir.path() + u'/';
}

QString SettingsWindowTest::settingsPath() const {
  return folder + QStringLiteral("PochiponSW.ini");
}

void SettingsWindowTest::putSettings(const QByteArray& bytes) const {
  QFile file(settingsPath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

void SettingsWindowTest::putSettingsText(const QString& text) const {
  const std::optional<QByteArray> bytes = platform::encodeCp932(text);
  ASSERT_TRUE(bytes.has_value());
  putSettings(*bytes);
}

QByteArray SettingsWindowTest::settingsBytes() const {
  QFile file(settingsPath());
  // A missing file gives a marker text rather than empty bytes, so a comparison with expected
  // content fails visibly.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

TKoroSwitch& SettingsWindowTest::start() {
  window = std::make_unique<TKoroSwitch>(fake->services(), folder);
  return *window;
}

void SettingsWindowTest::closeWindow() { window->close(); }

TKoroSwitch& SettingsWindowTest::restart() {
  closeWindow();
  window.reset();
  // The window is gone before its platform is replaced, and the new fake shares the old clock.
  fake = std::make_unique<fakes::FakePlatform>(clock);
  return start();
}
