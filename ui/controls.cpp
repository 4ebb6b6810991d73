#include "ui/controls.h"

#include <qdrawutil.h>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

#include "ui/accessible_face.h"
#include "ui/application.h"

namespace ui {

namespace {

// The designed label widths fit the designed fonts; a substitute may run wider, and a
// label then grows to the right to show its whole text, as a self-sizing label does.
class GrowingLabel : public QLabel {
 public:
  GrowingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    fitText();
  }
  void fitText() { setMinimumWidth(fontMetrics().horizontalAdvance(text())); }

 protected:
  void changeEvent(QEvent* event) override {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) fitText();
  }
};

// A group box drawn as the classic desktop draws one: an etched frame whose top line runs
// through the middle of the caption, the caption on a gap of the box's background. The
// controls inside keep the places designed for that frame.
class EtchedGroupBox : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int captionHeight = fontMetrics().height();
    const QRect frame(0, captionHeight / 2 - 1, width() - 1, height() - captionHeight / 2);
    // The etch: a light frame one pixel down and right, the shadow frame over it.
    drawFrame(painter, frame.translated(1, 1), palette().color(QPalette::Light));
    drawFrame(painter, frame, palette().color(QPalette::Dark));
    if (title().isEmpty()) return;
    const QRect caption(8, 0, fontMetrics().horizontalAdvance(title()), captionHeight);
    painter.fillRect(caption, palette().color(backgroundRole()));
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title());
  }

 private:
  // The outline of the pixels of `area`, its right and bottom edges included.
  static void drawFrame(QPainter& painter, const QRect& area, const QColor& color) {
    painter.setPen(color);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
  }
};

GrowingLabel* labelOf(QWidget* widget) { return static_cast<GrowingLabel*>(widget); }

QPushButton* buttonOf(QWidget* widget) { return static_cast<QPushButton*>(widget); }

// What assistive tools hear of a switch's lamp and of an empty picture box.
const QString kLitText = QStringLiteral("点灯");
const QString kDarkText = QStringLiteral("消灯");
const QString kNoPictureText = QStringLiteral("画像なし");

}  // namespace

Label::Label(Control& parent, const QString& text)
    : Control(new GrowingLabel(text, parentWidget(&parent))) {}

QString Label::text() const { return labelOf(widget())->text(); }

void Label::setText(const QString& text) {
  labelOf(widget())->setText(text);
  labelOf(widget())->fitText();
}

void Label::setNamedControl(Control& control) { labelOf(widget())->setBuddy(control.widget()); }

void Label::mouseClicked() { app().invoke(onClick); }

// Paints itself whole (colour, raised bevel, centred caption), so Qt never needs to
// repaint what lies behind it.
class Panel::Surface : public QWidget, public AccessibleFace {
 public:
  explicit Surface(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    color = palette().color(QPalette::Button);
  }
  QColor color;
  QColor litColor;  // invalid unless the panel stands for a lamp
  QString caption;
  int paints = 0;

  bool isLamp() const { return litColor.isValid(); }
  bool lit() const { return isLamp() && color == litColor; }

  QAccessible::Role accessibleRole() const override { return QAccessible::Pane; }
  void addAccessibleStates(QAccessible::State& state) const override {
    if (!isLamp()) return;
    state.checkable = true;
    state.checked = lit();
  }
  QString accessibleText(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return caption;
    if (t == QAccessible::Description && isLamp()) return lit() ? kLitText : kDarkText;
    return {};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    ++paints;
    QPainter painter(this);
    painter.fillRect(rect(), color);
    qDrawShadePanel(&painter, rect(), palette(), false, 1);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, caption);
  }
};

Panel::Panel(Control& parent, const QString& caption)
    : Control(new Surface(parentWidget(&parent))), surface_(static_cast<Surface*>(widget())) {
  surface_->caption = caption;
  color_ = surface_->color;
}

void Panel::setColor(const QColor& color) {
  if (color == color_) return;
  const bool wasLit = surface_->lit();
  color_ = color;
  surface_->color = color;
  surface_->update();
  if (surface_->lit() != wasLit) tellLitChanged();
}

void Panel::setLitColor(const QColor& color) {
  const bool wasLit = surface_->lit();
  surface_->litColor = color;
  if (surface_->lit() != wasLit) tellLitChanged();
}

bool Panel::lit() const { return surface_->lit(); }

void Panel::tellLitChanged() {
  QAccessible::State changed;
  changed.checked = true;
  notifyAccessibleStates(surface_, changed);
  notifyAccessibleDescription(surface_);
}

QString Panel::caption() const { return surface_->caption; }

void Panel::setCaption(const QString& caption) {
  if (caption == surface_->caption) return;
  surface_->caption = caption;
  surface_->update();
}

int Panel::repaintCount() const { return surface_->paints; }

void Panel::mouseClicked() { app().invoke(onClick); }

// Draws the picture over the whole box, or at its own size; an empty picture lets the parent show.
class Image::Surface : public QWidget, public AccessibleFace {
 public:
  Surface(QWidget* parent, const Image& owner) : QWidget(parent), owner_(owner) {}

  QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
  QString accessibleText(QAccessible::Text t) const override {
    if (t != QAccessible::Description) return {};
    if (!owner_.pictureName().isEmpty()) return owner_.pictureName();
    return owner_.picture().isNull() ? kNoPictureText : QString();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (owner_.picture().isNull()) return;
    QPainter painter(this);
    if (!owner_.stretch()) {
      painter.drawImage(QPoint(0, 0), owner_.picture());
      return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), owner_.picture());
  }

 private:
  const Image& owner_;
};

Image::Image(Control& parent) : Control(new Surface(parentWidget(&parent), *this)) {}

void Image::setPicture(const QImage& picture, const QString& name) {
  picture_ = picture;
  pictureName_ = name;
  widget()->update();
  notifyAccessibleDescription(widget());
}

void Image::setStretch(bool on) {
  stretch_ = on;
  widget()->update();
}

void Image::mouseClicked() { app().invoke(onClick); }

Button::Button(Control& parent, const QString& caption)
    : Control(new QPushButton(caption, parentWidget(&parent))) {
  buttonOf(widget())->setAutoDefault(false);
  QObject::connect(buttonOf(widget()), &QPushButton::clicked, [this] { app().invoke(onClick); });
}

QString Button::caption() const { return buttonOf(widget())->text(); }

void Button::setCaption(const QString& caption) { buttonOf(widget())->setText(caption); }

// Qt does not match a shortcut of a hidden or disabled widget, so Esc presses the button
// only while it can be pressed.
void Button::setCancel(bool on) {
  if (on == (cancelKey_ != nullptr)) return;
  if (on) {
    cancelKey_ = new QShortcut(
        QKeySequence(Qt::Key_Escape), widget(), [this] { click(); }, Qt::WindowShortcut);
  } else {
    delete cancelKey_;
    cancelKey_ = nullptr;
  }
}

void Button::click() { buttonOf(widget())->click(); }

GroupBox::GroupBox(Control& parent, const QString& caption)
    : Control(new EtchedGroupBox(caption, parentWidget(&parent))) {}

}  // namespace ui
