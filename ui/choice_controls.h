#pragma once

// Check boxes, radio buttons, track bars and combo boxes, with the rules the option
// handlers depend on.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "ui/control.h"

namespace ui {

// Setting `checked` from code runs onClick whenever the state changes; so does a user click.
class CheckBox : public Control {
 public:
  CheckBox(Control& parent, const QString& caption);
  bool checked() const;
  void setChecked(bool on);
  std::function<void()> onClick;

 private:
  bool checked_ = false;
};

// Becoming checked, by code or by the user, first unchecks the radio buttons with the
// same parent (their handlers do not run), then runs onClick. Becoming unchecked runs
// nothing; checking a checked one runs nothing.
// For the keyboard the group is one tab stop (its checked button, or the first in tab
// order while none is checked); the arrow keys move to the previous or next enabled
// button of the group, round it, and check that one.
class RadioButton : public Control {
 public:
  RadioButton(Control& parent, const QString& caption);
  ~RadioButton() override;
  bool checked() const { return checked_; }
  void setChecked(bool on);
  std::function<void()> onClick;

 protected:
  void tabOrderChanged() override;

 private:
  class Widget;
  void showChecked(bool on);
  std::vector<RadioButton*> groupInTabOrder() const;
  void updateGroupTabStop();
  void moveInGroup(int step);
  bool checked_ = false;
};

// A horizontal track bar. Setting the position clamps it to the range and runs onChange
// when the position changed; a user move runs onChange too.
class TrackBar : public Control {
 public:
  explicit TrackBar(Control& parent);
  int position() const { return position_; }
  void setPosition(int position);
  int min() const { return min_; }
  int max() const { return max_; }
  void setRange(int min, int max);
  std::function<void()> onChange;

 private:
  int position_ = 0;
  int min_ = 0;
  int max_ = 10;
};

// An editable combo box. Setting the text from code runs nothing; a user edit or a
// choice from the list runs onChange.
class ComboBox : public Control {
 public:
  explicit ComboBox(Control& parent);
  QString text() const;
  void setText(const QString& text);
  void setItems(const QStringList& items);
  void setItemHeight(int pixels);
  std::function<void()> onChange;

 private:
  bool settingFromCode_ = false;
};

}  // namespace ui
