#pragma once

#include <QApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "mainwindow/PochiponSwMain.h"
#include "platform/cp932.h"
#include "tests/support/fakes/fake_platform.h"
#include "ui/application.h"
#include "ui/virtual_clock.h"

// The real main window on the virtual clock with recording platform fakes; message
// boxes are recorded instead of shown. Its program folder is a fresh one whose settings
// file holds the options as the window is designed, so that the start leaves them so.
class MainWindowTest : public ::testing::Test {
 protected:
  static void writeDesignSettings(const QString& folder) {
    const QString ini = QStringLiteral(
        "[反応]\r\n押して=1\r\n放して=0\r\n"
        "[手ぶれ]\r\n使用する=0\r\n無視する時間=1\r\n"
        "[放す]\r\n使用する=0\r\n放すまでの時間=1\r\n"
        "[イベント]\r\n使用する=0\r\n"
        "[サウンド]\r\n使用する=0\r\n"
        "[スイッチ]\r\n数= 8\r\n");
    QFile file(folder + QStringLiteral("PochiponSW.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*platform::encodeCp932(ini));
  }

  struct Message {
    QString caption;
    QString text;
    bool operator==(const Message&) const = default;
  };

  void SetUp() override {
    ui::app().setClock(&clock);
    ui::app().setMessagePresenter([this](const QString& caption, const QString& text) {
      messages.push_back({caption, text});
    });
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
    ui::app().setMessagePresenter({});
    ui::app().setClock(nullptr);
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

  ui::VirtualClock clock;
  std::unique_ptr<QTemporaryDir> folder;
  std::unique_ptr<fakes::FakePlatform> fake;
  std::unique_ptr<TKoroSwitch> window;
  std::vector<Message> messages;
};
