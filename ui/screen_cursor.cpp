#include "ui/screen_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

namespace {

Cursor current = Cursor::Default;

Qt::CursorShape shapeOf(Cursor cursor) {
  return cursor == Cursor::HandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor;
}

}  // namespace

// One override of ours at most on Qt's stack: changed in place, removed for Default.
void setScreenCursor(Cursor cursor) {
  if (cursor == current) return;
  if (cursor == Cursor::Default)
    QGuiApplication::restoreOverrideCursor();
  else if (current == Cursor::Default)
    QGuiApplication::setOverrideCursor(QCursor(shapeOf(cursor)));
  else
    QGuiApplication::changeOverrideCursor(QCursor(shapeOf(cursor)));
  current = cursor;
}

Cursor screenCursor() { return current; }

}  // namespace ui
