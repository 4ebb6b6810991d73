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
  // The control this label names, for assistive tools.
  void setNamedControl(Control& control);
  std::function<void()> onClick;

 protected:
  void mouseClicked() override;
};

// A raised panel with its caption centred. Setting the colour it already has does not
// repaint it. A panel that stands for a lamp is lit while it shows its lit colour, and
// assistive tools are told (as a checked state) whenever it lights or goes dark.
class Panel : public Control {
 public:
  explicit Panel(Control& parent, const QString& caption = {});
  QColor color() const { return color_; }
  void setColor(const QColor& color);
  void setLitColor(const QColor& color);
  bool lit() const;
  QString caption() const;
  void setCaption(const QString& caption);
  // Repaints so far, for tests of the no-repaint rule.
  int repaintCount() const;
  std::function<void()> onClick;

 protected:
  void mouseClicked() override;

 private:
  class Surface;
  void tellLitChanged();
  Surface* surface_;
  QColor color_;
};

// A picture box that stretches its picture to the box, aspect ratio not kept. Assistive
// tools hear the picture's name, or that the box has none.
class Image : public Control {
 public:
  explicit Image(Control& parent);
  const QImage& picture() const { return picture_; }
  const QString& pictureName() const { return pictureName_; }
  void setPicture(const QImage& picture, const QString& name = {});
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
  QString pictureName_;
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
