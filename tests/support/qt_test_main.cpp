#include <gtest/gtest.h>

#include <QApplication>

// Widgets need one QApplication for the whole test program.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
