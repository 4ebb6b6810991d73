// The platform asked of Qt before the application object exists: X11, so that under a
// Wayland compositor the window runs under XWayland, unless the user chose another.

#include <gtest/gtest.h>
#include <QByteArray>

#include <optional>

#include "app/program.h"

namespace {

TEST(X11Platform, AskedForUnlessTheUserChoseAPlatform) {
  struct Case {
    std::optional<QByteArray> userSetting;
    QByteArray asked;
  };
  const Case cases[] = {
      {std::nullopt, "xcb"},
      {QByteArray(""), "xcb"},
      {QByteArray("offscreen"), "offscreen"},
      {QByteArray("wayland"), "wayland"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.userSetting.value_or("(unset)").toStdString());
    if (c.userSetting)
      qputenv("QT_QPA_PLATFORM", *c.userSetting);
    else
      qunsetenv("QT_QPA_PLATFORM");
    app::preferX11Platform();
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), c.asked);
  }
}

}  // namespace
