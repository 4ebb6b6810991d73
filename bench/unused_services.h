#pragma once

// Platform services the benches' measured paths never reach: event mode stays off,
// nothing is played, slept or opened.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "platform/platform.h"

struct Unused final : platform::InputInjector,
                      platform::SoundPlayer,
                      platform::Pause,
                      platform::Shell {
  platform::Readiness begin() override { return platform::Readiness::NoSyntheticInput; }
  void end() override {}
  void keyDown(std::uint8_t) override {}
  void keyUp(std::uint8_t) override {}
  platform::Point cursorPos() override { return {}; }
  void leftButtonDown() override {}
  void leftButtonUp() override {}
  void playSync(const QString&) override {}
  void sleep(int) override {}
  bool openUrl(const QString&) override { return false; }
  bool openPage(const QString&) override { return false; }
  bool startDetached(const QString&, const QStringList&, const QString&) override { return false; }
};
