#pragma once

// What our own widgets tell assistive tools (screen readers, over AT-SPI on Linux) where
// Qt's reading of the widget would give the wrong role or no name: radio buttons that
// decide their own checking, panels that stand for a switch's lamp, pictures, windows.

#include <QAccessible>
#include <QString>
#include <QStringList>

class QWidget;

namespace ui {

// Implemented by a widget class beside its Qt base; once adoptAccessibleFace has run,
// Qt asks it through an interface of ours.
class AccessibleFace {
 public:
  virtual ~AccessibleFace() = default;
  virtual QAccessible::Role accessibleRole() const = 0;
  // What only the control knows (checkable, checked), added to the widget's own states.
  virtual void addAccessibleStates(QAccessible::State&) const {}
  // A name, description or value; an empty text leaves Qt's reading of the widget. A name
  // or description set on the widget itself always wins.
  virtual QString accessibleText(QAccessible::Text) const { return {}; }
  // Actions besides taking the focus.
  virtual QStringList accessibleActions() const { return {}; }
  virtual void doAccessibleAction(const QString&) {}

 protected:
  AccessibleFace() = default;
  AccessibleFace(const AccessibleFace&) = default;
  AccessibleFace& operator=(const AccessibleFace&) = default;
};

// Makes Qt ask the face of a widget that has one, and drops what Qt may have read of the
// widget while it was still being built. Every control calls it once its widget exists.
void adoptAccessibleFace(QWidget* widget);

// Tells assistive tools that these states of the widget changed.
void notifyAccessibleStates(QWidget* widget, QAccessible::State changed);
void notifyAccessibleDescription(QWidget* widget);

}  // namespace ui
