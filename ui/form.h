#pragma once

#include <QColor>
#include <QKeySequence>
#include <QString>
#include <functional>

#include "ui/control.h"

namespace ui {

// A top-level window of fixed size whose title bar shows only a close box.
// Height is the outer height, frame included; the client area follows it.
class Form : public Control {
 public:
  explicit Form(const QString& caption);
  // The form's font comes before its controls, so that they measure their texts in the
  // font they show rather than first in the desktop's.
  Form(const QString& caption, const QString& fontFamily, int fontHeight);
  ~Form() override;

  QString caption() const;
  void setCaption(const QString& caption);
  void setClientSize(int width, int height);
  int clientWidth() const;
  int clientHeight() const;
  int height() const override { return outerHeight_; }
  void setHeight(int height) override;
  void setColor(const QColor& color);

  // Placement each time the form is shown from hidden: centred on the desktop, or on
  // another form.
  void centerOnDesktop();
  void centerOn(const Form& owner);

  void show();
  // Shows the form modally and returns once it is closed.
  void showModal();
  void close();
  void minimize();
  bool minimized() const;

  // A command of the form's own, outside its controls: a key anywhere in the form runs it,
  // and so does its entry in the menu that a right-click on the form's bare surface opens.
  void addCommand(const QString& menuText, const QKeySequence& key, std::function<void()> run);

  // OnPaint: the form's own surface was exposed (shown, restored, uncovered);
  // a child control's repaint is not a paint of the form.
  std::function<void()> onPaint;
  std::function<void()> onClose;
  // Asked before closing; closing goes on unless it sets canClose to false.
  std::function<void(bool& canClose)> onCloseQuery;

 private:
  class Window;
  Window* window_;
  int outerHeight_ = 0;
};

}  // namespace ui
