#pragma once

#include <QWidget>

#include "host/record_window_entry.h"

class QTabWidget;

namespace recordwindow {

// 記録: a top-level window of its own beside the main window, never modal, its pages in tabs.
class RecordWindow final : public QWidget {
 public:
  explicit RecordWindow(const host::Context& context);

 protected:
  // The first showing places it beside the main window; later ones leave it where it is.
  void showEvent(QShowEvent* event) override;

 private:
  void placeBesideMainWindow();

  host::Context context_;
  QTabWidget* pages_;
  bool placed_ = false;
};

}  // namespace recordwindow
