#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QString::fromUtf8("「ぽちぽちテスター。」"));
  window.resize(846, 451);
  window.show();
  app.exec();
  return 0;
}
