#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace ui {

enum class MouseButton { Left, Right, Middle };

// Keys and mouse buttons held while a mouse event happened.
struct ShiftState {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool left = false;
  bool right = false;
  bool middle = false;
  bool doubleClick = false;
};

using MouseDownHandler = std::function<void(MouseButton, ShiftState, int x, int y)>;
using MouseMoveHandler = std::function<void(ShiftState, int x, int y)>;

// Common part of every control: geometry, enabled and visible states, font, hint,
// and the mouse events, each handler run through the application's exception display.
class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  QWidget* widget() const;

  void setBounds(int left, int top, int width, int height);
  int left() const;
  int top() const;
  int width() const;
  virtual int height() const;
  virtual void setHeight(int height);

  bool enabled() const;
  void setEnabled(bool on);
  bool visible() const;
  void setVisible(bool on);

  // A negative height is the character height in pixels; bold as given.
  void setFont(int height, bool bold);
  void setFontFamily(const QString& family);

  QString hint() const { return hint_; }
  void setHint(const QString& hint);
  void setShowHint(bool on);

  // What assistive tools (screen readers) call the control and say about it, where its
  // own text does not tell it.
  void setAccessibleName(const QString& name);
  void setAccessibleDescription(const QString& description);

  // Keyboard focus order among siblings: each call puts this control after `previous`.
  static void setTabOrder(Control& previous, Control& next);

  std::function<void()> onDblClick;
  MouseDownHandler onMouseDown;
  MouseMoveHandler onMouseMove;

 protected:
  explicit Control(QWidget* widget);
  // A left button pressed and released on the control.
  virtual void mouseClicked() {}
  // The control was just given a new place in its window's tab order.
  virtual void tabOrderChanged() {}

 private:
  class EventHook;
  QPointer<QWidget> widget_;
  std::unique_ptr<EventHook> hook_;
  QFont font_;  // only what this control set; the rest comes from its parent
  QString hint_;
  bool showHint_ = false;
};

// Parent of a new control: a form, panel or group box (nullptr only for forms).
QWidget* parentWidget(Control* parent);

}  // namespace ui
