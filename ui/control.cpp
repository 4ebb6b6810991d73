#include "ui/control.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <optional>

#include "ui/accessible_face.h"
#include "ui/application.h"

namespace ui {

namespace {

std::optional<MouseButton> buttonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return MouseButton::Left;
    case Qt::RightButton:
      return MouseButton::Right;
    case Qt::MiddleButton:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

ShiftState shiftOf(const QMouseEvent& event, bool doubleClick) {
  const Qt::KeyboardModifiers keys = event.modifiers();
  const Qt::MouseButtons held = event.buttons();
  return ShiftState{keys.testFlag(Qt::ShiftModifier),
                    keys.testFlag(Qt::ControlModifier),
                    keys.testFlag(Qt::AltModifier),
                    held.testFlag(Qt::LeftButton),
                    held.testFlag(Qt::RightButton),
                    held.testFlag(Qt::MiddleButton),
                    doubleClick};
}

}  // namespace

// Watches the control's own widget for mouse events and turns them into the handlers.
class Control::EventHook : public QObject {
 public:
  explicit EventHook(Control& control) : control_(control) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::FocusIn:
        // Qt's styles draw the focus frame only once a key has moved the focus in the
        // window; here it shows however the focus came, from the start on.
        control_.widget_->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        return false;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
        if (!control_.widget_->isEnabled()) return handToParent(static_cast<QMouseEvent&>(*event));
        break;
      default:
        break;
    }
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        pressed(static_cast<QMouseEvent&>(*event), false);
        break;
      case QEvent::MouseButtonDblClick:
        doubleClicked(static_cast<QMouseEvent&>(*event));
        break;
      case QEvent::MouseButtonRelease:
        released(static_cast<QMouseEvent&>(*event));
        break;
      case QEvent::MouseMove:
        moved(static_cast<QMouseEvent&>(*event));
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // A disabled control's mouse input goes to its parent, at the parent's coordinates, as
  // if the control were not there (Qt's disabled buttons would swallow it).
  bool handToParent(const QMouseEvent& event) {
    QWidget* parent = control_.widget_->parentWidget();
    if (!parent || control_.widget_->isWindow()) return false;
    QMouseEvent there(event.type(), control_.widget_->mapToParent(event.position()),
                      event.scenePosition(), event.globalPosition(), event.button(),
                      event.buttons(), event.modifiers(), event.pointingDevice());
    QCoreApplication::sendEvent(parent, &there);
    return true;
  }

  void pressed(const QMouseEvent& event, bool doubleClick) {
    const auto button = buttonOf(event.button());
    if (!button) return;
    if (*button == MouseButton::Left && !doubleClick) clickPending_ = true;
    if (control_.onMouseDown) {
      const QPoint at = event.position().toPoint();
      const ShiftState shift = shiftOf(event, doubleClick);
      app().invoke([&] { control_.onMouseDown(*button, shift, at.x(), at.y()); });
    }
  }

  // The double-click handler first, then a mouse-down marked as double.
  void doubleClicked(const QMouseEvent& event) {
    if (event.button() == Qt::LeftButton) app().invoke(control_.onDblClick);
    pressed(event, true);
  }

  void released(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton || !clickPending_) return;
    clickPending_ = false;
    if (control_.widget_->rect().contains(event.position().toPoint()))
      app().invoke([this] { control_.mouseClicked(); });
  }

  void moved(const QMouseEvent& event) {
    if (!control_.onMouseMove) return;
    const QPoint at = event.position().toPoint();
    const ShiftState shift = shiftOf(event, false);
    app().invoke([&] { control_.onMouseMove(shift, at.x(), at.y()); });
  }

  Control& control_;
  bool clickPending_ = false;
};

Control::Control(QWidget* widget) : widget_(widget), hook_(std::make_unique<EventHook>(*this)) {
  widget_->installEventFilter(hook_.get());
  widget_->setMouseTracking(true);
  // A mouse event belongs to the control under the pointer, never also to its parent.
  widget_->setAttribute(Qt::WA_NoMousePropagation);
  adoptAccessibleFace(widget_);
  // Controls are visible unless hidden, also when added to a window already shown.
  if (!widget_->isWindow()) widget_->show();
}

Control::~Control() {
  if (widget_) {
    widget_->removeEventFilter(hook_.get());
    // No handler of this control may run while its widget goes. Blocking rather than
    // disconnecting keeps the widget's destroyed signal, which Qt's accessibility cache
    // needs to forget what it read of the widget.
    widget_->blockSignals(true);
    delete widget_.data();
  }
}

QWidget* Control::widget() const { return widget_; }

QWidget* parentWidget(Control* parent) { return parent ? parent->widget() : nullptr; }

void Control::setBounds(int left, int top, int width, int height) {
  widget_->move(left, top);
  widget_->resize(width, widget_->height());
  setHeight(height);
}

int Control::left() const { return widget_->x(); }

int Control::top() const { return widget_->y(); }

int Control::width() const { return widget_->width(); }

int Control::height() const { return widget_->height(); }

void Control::setHeight(int height) { widget_->resize(widget_->width(), height); }

bool Control::enabled() const { return !widget_->testAttribute(Qt::WA_ForceDisabled); }

void Control::setEnabled(bool on) { widget_->setEnabled(on); }

bool Control::visible() const {
  if (widget_->isWindow()) return widget_->isVisible();
  return !widget_->testAttribute(Qt::WA_WState_ExplicitShowHide) || !widget_->isHidden();
}

void Control::setVisible(bool on) { widget_->setVisible(on); }

void Control::setFont(int height, bool bold) {
  if (height < 0)
    font_.setPixelSize(-height);
  else if (height > 0)
    font_.setPointSize(height);
  font_.setBold(bold);
  widget_->setFont(font_);
}

void Control::setFontFamily(const QString& family) {
  font_.setFamily(family);
  widget_->setFont(font_);
}

void Control::setHint(const QString& hint) {
  hint_ = hint;
  widget_->setToolTip(showHint_ ? hint_ : QString());
}

void Control::setShowHint(bool on) {
  showHint_ = on;
  widget_->setToolTip(showHint_ ? hint_ : QString());
}

void Control::setAccessibleName(const QString& name) { widget_->setAccessibleName(name); }

void Control::setAccessibleDescription(const QString& description) {
  widget_->setAccessibleDescription(description);
}

void Control::setTabOrder(Control& previous, Control& next) {
  QWidget::setTabOrder(previous.widget(), next.widget());
  next.tabOrderChanged();
}

}  // namespace ui
