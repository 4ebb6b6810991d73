#include "ui/accessible_face.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace ui {

namespace {

// Qt's reading of a widget, with what its face says put over it. The face is looked up
// at each question: while the widget is being destroyed it has none any more.
class FaceInterface : public QAccessibleWidget {
 public:
  FaceInterface(QWidget* widget, const AccessibleFace& face)
      : QAccessibleWidget(widget, face.accessibleRole()) {}

  QAccessible::Role role() const override {
    const AccessibleFace* f = face();
    return f ? f->accessibleRole() : QAccessibleWidget::role();
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (const AccessibleFace* f = face()) f->addAccessibleStates(state);
    return state;
  }

  QString text(QAccessible::Text t) const override {
    const bool setOnWidget =
        (t == QAccessible::Name && !widget()->accessibleName().isEmpty()) ||
        (t == QAccessible::Description && !widget()->accessibleDescription().isEmpty());
    const AccessibleFace* f = face();
    if (f && !setOnWidget) {
      const QString own = f->accessibleText(t);
      if (!own.isEmpty()) return own;
    }
    return QAccessibleWidget::text(t);
  }

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    const AccessibleFace* f = face();
    if (f && widget()->isEnabled()) names += f->accessibleActions();
    return names;
  }

  void doAction(const QString& action) override {
    AccessibleFace* f = face();
    if (f && widget()->isEnabled() && f->accessibleActions().contains(action))
      f->doAccessibleAction(action);
    else
      QAccessibleWidget::doAction(action);
  }

 private:
  AccessibleFace* face() const { return dynamic_cast<AccessibleFace*>(object()); }
};

QAccessibleInterface* faceFactory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  auto* face = dynamic_cast<AccessibleFace*>(object);
  if (!widget || !face) return nullptr;
  return new FaceInterface(widget, *face);
}

}  // namespace

void adoptAccessibleFace(QWidget* widget) {
  // Qt asks its factories newest first: ours, installed after the application's own
  // for Qt's widgets, comes before it.
  static const bool installed = [] {
    QAccessible::installFactory(faceFactory);
    return true;
  }();
  (void)installed;
  if (!dynamic_cast<AccessibleFace*>(widget)) return;
  // A widget's constructor may already have had Qt read it (a parent-changed event while
  // assistive tools listen), when it was a plain widget still; that reading is cached.
  QAccessibleInterface* cached = QAccessible::queryAccessibleInterface(widget);
  if (cached && !dynamic_cast<FaceInterface*>(cached)) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
    QAccessible::queryAccessibleInterface(widget);
  }
}

void notifyAccessibleStates(QWidget* widget, QAccessible::State changed) {
  QAccessibleStateChangeEvent event(widget, changed);
  QAccessible::updateAccessibility(&event);
}

void notifyAccessibleDescription(QWidget* widget) {
  QAccessibleEvent event(widget, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&event);
}

}  // namespace ui
