#include "ui/choice_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyledItemDelegate>
#include <algorithm>
#include <vector>

#include "ui/application.h"

namespace ui {

namespace {

QCheckBox* checkBoxOf(QWidget* widget) {
  return static_cast<QCheckBox*>(widget);
}

// A click never changes the button by itself: the control decides what a click means.
class RadioWidget : public QRadioButton {
 public:
  RadioWidget(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {
    setAutoExclusive(false);
  }

 protected:
  void nextCheckState() override {}
};

// Every radio button alive, to find those that share a parent.
std::vector<RadioButton*>& allRadioButtons() {
  static std::vector<RadioButton*> buttons;
  return buttons;
}

class FixedHeightItems : public QStyledItemDelegate {
 public:
  FixedHeightItems(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
  }

 private:
  int height_;
};

}  // namespace

CheckBox::CheckBox(Control& parent, const QString& caption)
    : Control(new QCheckBox(caption, parentWidget(&parent))) {
  QObject::connect(checkBoxOf(widget()), &QCheckBox::clicked, [this](bool on) {
    checked_ = on;
    app().invoke(onClick);
  });
}

bool CheckBox::checked() const {
  return checked_;
}

void CheckBox::setChecked(bool on) {
  if (on == checked_)
    return;
  checked_ = on;
  {
    const QSignalBlocker quiet(widget());
    checkBoxOf(widget())->setChecked(on);
  }
  app().invoke(onClick);
}

RadioButton::RadioButton(Control& parent, const QString& caption)
    : Control(new RadioWidget(caption, parentWidget(&parent))) {
  allRadioButtons().push_back(this);
  QObject::connect(static_cast<RadioWidget*>(widget()), &QRadioButton::clicked,
                   [this] { setChecked(true); });
}

RadioButton::~RadioButton() {
  auto& buttons = allRadioButtons();
  buttons.erase(std::remove(buttons.begin(), buttons.end(), this), buttons.end());
}

void RadioButton::setChecked(bool on) {
  if (on == checked_)
    return;
  checked_ = on;
  showChecked(on);
  if (!on)
    return;
  for (RadioButton* sibling : allRadioButtons()) {
    if (sibling != this && sibling->checked_ &&
        sibling->widget()->parentWidget() == widget()->parentWidget()) {
      sibling->checked_ = false;
      sibling->showChecked(false);
    }
  }
  app().invoke(onClick);
}

void RadioButton::showChecked(bool on) {
  const QSignalBlocker quiet(widget());
  static_cast<RadioWidget*>(widget())->setChecked(on);
}

TrackBar::TrackBar(Control& parent) : Control(new QSlider(Qt::Horizontal, parentWidget(&parent))) {
  auto* slider = static_cast<QSlider*>(widget());
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(1);
  slider->setPageStep(1);
  slider->setRange(min_, max_);
  slider->setValue(position_);
  QObject::connect(slider, &QSlider::valueChanged, [this](int value) {
    if (value == position_)
      return;
    position_ = value;
    app().invoke(onChange);
  });
}

void TrackBar::setPosition(int position) {
  position = std::clamp(position, min_, max_);
  if (position == position_)
    return;
  position_ = position;
  {
    const QSignalBlocker quiet(widget());
    static_cast<QSlider*>(widget())->setValue(position);
  }
  app().invoke(onChange);
}

// A range that leaves the position outside moves it in, which is a change like any other.
void TrackBar::setRange(int min, int max) {
  min_ = min;
  max_ = std::max(min, max);
  {
    const QSignalBlocker quiet(widget());
    static_cast<QSlider*>(widget())->setRange(min_, max_);
  }
  setPosition(position_);
}

ComboBox::ComboBox(Control& parent) : Control(new QComboBox(parentWidget(&parent))) {
  auto* box = static_cast<QComboBox*>(widget());
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  QObject::connect(box, &QComboBox::editTextChanged, [this] {
    if (!settingFromCode_)
      app().invoke(onChange);
  });
}

QString ComboBox::text() const {
  return static_cast<QComboBox*>(widget())->currentText();
}

void ComboBox::setText(const QString& text) {
  settingFromCode_ = true;
  static_cast<QComboBox*>(widget())->setEditText(text);
  settingFromCode_ = false;
}

void ComboBox::setItems(const QStringList& items) {
  auto* box = static_cast<QComboBox*>(widget());
  const QString kept = box->currentText();
  settingFromCode_ = true;
  box->clear();
  box->addItems(items);
  box->setEditText(kept);
  settingFromCode_ = false;
}

void ComboBox::setItemHeight(int pixels) {
  auto* box = static_cast<QComboBox*>(widget());
  box->setItemDelegate(new FixedHeightItems(pixels, box));
}

}  // namespace ui
