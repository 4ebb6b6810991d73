/*
 * Check boxes, radio buttons, track bars and editable combo boxes built on Qt widgets, each
 * running its handler through app().invoke. Check boxes, radio buttons and track bars keep their
 * state in a field that the getters return, and changes made from code reach the widget under a
 * QSignalBlocker (the combo box uses a flag instead), so Qt's own signals do not run a handler a
 * second time. Radio buttons form a group by sharing a parent widget: a list of every live button
 * is scanned to uncheck siblings, and the window's focus chain is walked to find the group's tab
 * order. The inner Widget sends arrow keys and enabled changes back to its owner.
 */
#include "ui/choice_controls.h"

#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyledItemDelegate>
#include <algorithm>
#include <vector>

#include "ui/accessible_face.h"
#include "ui/application.h"

namespace ui {

namespace {

// Every caller passes the widget of a CheckBox, which is always built as a QCheckBox.
QCheckBox* checkBoxOf(QWidget* widget) { return static_cast<QCheckBox*>(widget); }

}  // namespace

// A click never changes the button by itself: the control decides what a click means.
// The arrow keys move within the group, and assistive tools hear a radio button (Qt
// would call a button that is not auto-exclusive a check box).
class RadioButton::Widget : public QRadioButton, public AccessibleFace {
 public:
  Widget(RadioButton& owner, const QString& caption, QWidget* parent)
      : QRadioButton(caption, parent), owner_(owner) {
    // RadioButton::setChecked keeps the group exclusive across buttons with the same parent, so
    // Qt's grouping would only get in the way.
    setAutoExclusive(false);
  }

  QAccessible::Role accessibleRole() const override { return QAccessible::RadioButton; }
  void addAccessibleStates(QAccessible::State& state) const override {
    state.checkable = true;
    // The owner's field, not the widget's state, is what assistive tools are told.
    state.checked = owner_.checked();
  }
  QString accessibleText(QAccessible::Text t) const override {
    return t == QAccessible::Name ? text() : QString();
  }
  QStringList accessibleActions() const override {
    return {QAccessibleActionInterface::pressAction()};
  }
  // click() emits clicked, so an assistive press reaches setChecked(true) as a mouse click does.
  void doAccessibleAction(const QString&) override { click(); }

 protected:
  // Left empty so a click never toggles the widget; the clicked connection then checks it through
  // setChecked, which shows the state itself.
  void nextCheckState() override {}

  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Up:
      case Qt::Key_Left:
        owner_.moveInGroup(-1);
        break;
      case Qt::Key_Down:
      case Qt::Key_Right:
        owner_.moveInGroup(+1);
        break;
      default:
        QRadioButton::keyPressEvent(event);
    }
  }

  void changeEvent(QEvent* event) override {
    QRadioButton::changeEvent(event);
    // Only an enabled button can be the tab stop of an unchecked group, so the stop is worked out
    // again.
    if (event->type() == QEvent::EnabledChange) owner_.updateGroupTabStop();
  }

 private:
  RadioButton& owner_;
};

namespace {

// Every radio button alive, to find those that share a parent.
std::vector<RadioButton*>& allRadioButtons() {
  // Buttons add themselves in the constructor and remove themselves in the destructor.
  static std::vector<RadioButton*> buttons;
  return buttons;
}

class FixedHeightItems : public QStyledItemDelegate {
 public:
  FixedHeightItems(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The style's width is kept; only the height is fixed.
    return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
  }

 private:
  int height_;
};

}  // namespace

CheckBox::CheckBox(Control& parent, const QString& caption)
    : Control(new QCheckBox(caption, parentWidget(&parent))) {
  QObject::connect(checkBoxOf(widget()), &QCheckBox::clicked, [this](bool on) {
    // The field is set first, so onClick reads the new state.
    checked_ = on;
    app().invoke(onClick);
  });
}

bool CheckBox::checked() const { return checked_; }

void CheckBox::setChecked(bool on) {
  if (on == checked_) return;
  checked_ = on;
  {
    const QSignalBlocker quiet(widget());
    checkBoxOf(widget())->setChecked(on);
  }
  app().invoke(onClick);
}

RadioButton::RadioButton(Control& parent, const QString& caption)
    : Control(new Widget(*this, caption, parentWidget(&parent))) {
  // Registered before updateGroupTabStop, so the new button is part of its own group.
  allRadioButtons().push_back(this);
  QObject::connect(static_cast<Widget*>(widget()), &QRadioButton::clicked,
                   [this] { setChecked(true); });
  updateGroupTabStop();
}

RadioButton::~RadioButton() {
  auto& buttons = allRadioButtons();
  buttons.erase(std::remove(buttons.begin(), buttons.end(), this), buttons.end());
  // One remaining sibling is enough: updateGroupTabStop sets the focus policy of the whole group.
  for (RadioButton* other : buttons) {
    if (other->widget()->parentWidget() == widget()->parentWidget()) {
      other->updateGroupTabStop();
      break;
    }
  }
}

void RadioButton::setChecked(bool on) {
  if (on == checked_) return;
  checked_ = on;
  showChecked(on);
  if (on) {
    // Siblings are cleared directly rather than through setChecked, so their onClick does not run.
    for (RadioButton* sibling : allRadioButtons()) {
      if (sibling != this && sibling->checked_ &&
          sibling->widget()->parentWidget() == widget()->parentWidget()) {
        sibling->checked_ = false;
        sibling->showChecked(false);
      }
    }
  }
  updateGroupTabStop();
  if (on) app().invoke(onClick);
}

void RadioButton::showChecked(bool on) {
  const QSignalBlocker quiet(widget());
  static_cast<Widget*>(widget())->setChecked(on);
}

// Each widget of the focus chain is matched against every registered button, so the group comes
// out in tab order.
std::vector<RadioButton*> RadioButton::groupInTabOrder() const {
  std::vector<RadioButton*> group;
  QWidget* const start = widget()->window();
  QWidget* at = start;
  do {
    for (RadioButton* button : allRadioButtons()) {
      if (button->widget() == at && at->parentWidget() == widget()->parentWidget())
        group.push_back(button);
    }
    at = at->nextInFocusChain();
  } while (at != start);
  return group;
}

// One tab stop per group: the checked button, or the first that can take the focus
// while none is checked.
void RadioButton::updateGroupTabStop() {
  const std::vector<RadioButton*> group = groupInTabOrder();
  if (group.empty()) return;
  // Example: A disabled, B and C enabled, none checked: B gets StrongFocus, A and C only
  // ClickFocus; if all were disabled, A would.
  auto stop = std::find_if(group.begin(), group.end(), [](RadioButton* b) { return b->checked_; });
  if (stop == group.end())
    stop = std::find_if(group.begin(), group.end(),
                        [](RadioButton* b) { return b->widget()->isEnabled(); });
  if (stop == group.end()) stop = group.begin();
  for (RadioButton* button : group)
    button->widget()->setFocusPolicy(button == *stop ? Qt::StrongFocus : Qt::ClickFocus);
}

// Moves the focus to the next button of the group that can take it, round the group
// in tab order, and checks that one as a click would.
void RadioButton::moveInGroup(int step) {
  std::vector<RadioButton*> reachable = groupInTabOrder();
  std::erase_if(reachable, [this](RadioButton* b) {
    QWidget* button = b->widget();
    // This button is kept even when disabled or hidden, so its own place can be found.
    return b != this && (!button->isEnabled() || !button->isVisibleTo(button->window()));
  });
  const auto at = std::find(reachable.begin(), reachable.end(), this);
  if (reachable.size() < 2 || at == reachable.end()) return;
  const auto count = static_cast<std::ptrdiff_t>(reachable.size());
  // Adding count keeps the index non-negative: with 3 buttons, index 0 and step -1 give (0 - 1 +
  // 3) % 3 = 2, the last button.
  RadioButton* next = reachable[((at - reachable.begin()) + step + count) % count];
  next->widget()->setFocus(Qt::OtherFocusReason);
  // Checking through setChecked runs onClick, as a click would.
  next->setChecked(true);
}

void RadioButton::tabOrderChanged() { updateGroupTabStop(); }

TrackBar::TrackBar(Control& parent) : Control(new QSlider(Qt::Horizontal, parentWidget(&parent))) {
  auto* slider = static_cast<QSlider*>(widget());
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(1);
  slider->setPageStep(1);
  slider->setRange(min_, max_);
  slider->setValue(position_);
  QObject::connect(slider, &QSlider::valueChanged, [this](int value) {
    // A signal that reports the position already stored runs nothing.
    if (value == position_) return;
    position_ = value;
    app().invoke(onChange);
  });
}

void TrackBar::setPosition(int position) {
  // With the range 0..10, setPosition(15) stores 10; setPosition(10) after that runs nothing.
  position = std::clamp(position, min_, max_);
  if (position == position_) return;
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
  // A max below min gives an empty span: setRange(5, 2) leaves 5..5.
  max_ = std::max(min, max);
  {
    const QSignalBlocker quiet(widget());
    static_cast<QSlider*>(widget())->setRange(min_, max_);
  }
  // Qt may already have moved the slider under the blocker; this clamps the stored position and
  // runs onChange if it moved, e.g. position 8 with setRange(0, 5) becomes 5.
  setPosition(position_);
}

ComboBox::ComboBox(Control& parent) : Control(new QComboBox(parentWidget(&parent))) {
  auto* box = static_cast<QComboBox*>(widget());
  box->setEditable(true);
  // Text the user types is never added to the list.
  box->setInsertPolicy(QComboBox::NoInsert);
  QObject::connect(box, &QComboBox::editTextChanged, [this] {
    if (!settingFromCode_) app().invoke(onChange);
  });
}

QString ComboBox::text() const { return static_cast<QComboBox*>(widget())->currentText(); }

void ComboBox::setText(const QString& text) {
  settingFromCode_ = true;
  static_cast<QComboBox*>(widget())->setEditText(text);
  settingFromCode_ = false;
}

void ComboBox::setItems(const QStringList& items) {
  auto* box = static_cast<QComboBox*>(widget());
  // clear() also empties the edit text, so the text is saved and put back, with onChange kept
  // silent throughout.
  const QString kept = box->currentText();
  settingFromCode_ = true;
  box->clear();
  box->addItems(items);
  box->setEditText(kept);
  settingFromCode_ = false;
}

void ComboBox::setItemHeight(int pixels) {
  auto* box = static_cast<QComboBox*>(widget());
  // The delegate is a child of the box, so Qt deletes it along with the box.
  box->setItemDelegate(new FixedHeightItems(pixels, box));
}

}  // namespace ui
