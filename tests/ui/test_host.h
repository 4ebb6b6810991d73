#pragma once

#include <QWidget>

#include "ui/control.h"

namespace ui_test {

// A bare top-level widget to put controls on, shown so that they paint and take input.
class Host : public ui::Control {
 public:
  Host() : Control(new QWidget) {
    widget()->resize(400, 300);
    widget()->show();
  }
};

}  // namespace ui_test
