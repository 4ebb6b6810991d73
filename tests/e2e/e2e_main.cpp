// The cases talk to the display through Qt as well (fonts, the clipboard), so the test
// process is itself a GUI client of the display it runs on.

#include <gtest/gtest.h>
#include <QGuiApplication>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  QGuiApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
