#pragma once

// The simple controls: labels, panels, pictures, buttons and group boxes.

#include <QColor>
#include <QImage>
#include <QString>
#include <functional>

#include "ui/control.h"

class QShortcut;

namespace ui {

// A label is never narrower than its text: where the font runs wider than its box was
// designed for, it grows to the right.
class Label : public Control {
 public:
  Label(Control& parent, const QString& text);
  QString text() const;
  void setText(const QString& text);
  std::function<void()> onClick;

 protected:
  void mouseClicked() override;
};

// A raised panel with its caption centred. Setting the colour it already has does not
// repaint it.
class Panel : public Control {
 public:
  explicit Panel(Control& parent, const QString& caption = {});
  QColor color() const { return color_; }
  void setColor(const QColor& color);
  QString caption() const;
  void setCaption(const QString& caption);
  // Repaints so far, for tests of the no-repaint rule.
  int repaintCount() const;
  std::function<void()> onClick;

 protected:
  void mouseClicked() override;

 private:
  class Surface;
  Surface* surface_;
  QColor color_;
};

// A picture box that stretches its picture to the box, aspect ratio not kept.
class Image : public Control {
 public:
  explicit Image(Control& parent);
  const QImage& picture() const { return picture_; }
  void setPicture(const QImage& picture);
  // Stretched to the box (the default), or drawn at its own size from the top left.
  bool stretch() const { return stretch_; }
  void setStretch(bool on);
  int tag = 0;
  std::function<void()> onClick;

 protected:
  void mouseClicked() override;

 private:
  class Surface;
  QImage picture_;
  bool stretch_ = true;
};

class Button : public Control {
 public:
  Button(Control& parent, const QString& caption);
  QString caption() const;
  void setCaption(const QString& caption);
  // A cancel button is pressed by Esc on its window while it is enabled.
  void setCancel(bool on);
  // Presses the button as a click would (nothing when disabled).
  void click();
  std::function<void()> onClick;

 private:
  QShortcut* cancelKey_ = nullptr;
};

class GroupBox : public Control {
 public:
  GroupBox(Control& parent, const QString& caption);
};

}  // namespace ui
