#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "host/record_window_entry.h"

namespace app {

// The record window, from a module of the program's own in its program folder: loaded,
// with Qt Charts, the first time the window opens, so the start goes without them.
class RecordWindowOpener {
 public:
  // The folder ends with '/'.
  RecordWindowOpener(QString moduleFolder, host::Context context);
  ~RecordWindowOpener();

  // Shows the window and brings it forward, making it the first time. A module that
  // cannot be loaded is told in a message, and the tester goes on without the window.
  void open();
  // Null until the window has been made.
  QWidget* window() const { return window_.get(); }

 private:
  QString modulePath_;
  host::Context context_;
  std::unique_ptr<QWidget> window_;
};

}  // namespace app
