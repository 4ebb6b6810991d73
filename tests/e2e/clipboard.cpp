/*
 * Moves text through the display's clipboard: a key press in the focused window followed by
 * polling, or text set for a later paste.
 */
#include "tests/e2e/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "tests/e2e/tester.h"
#include "tests/e2e/xdotool.h"

QString copyFromFocusedWindow(const QString& keys, std::chrono::milliseconds timeout) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Cleared first, so stale text cannot pass for the copy; if nothing arrives before the timeout,
  // the result stays empty.
  clipboard->clear();
  xdotool::key(keys);
  QString text;
  waitUntil(
      [&] {
        text = clipboard->text();
        return !text.isEmpty();
      },
      timeout, std::chrono::milliseconds(50));
  return text;
}

void putOnClipboard(const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  // The display learns that this process owns the clipboard when its events run.
  processEventsFor(std::chrono::milliseconds(100));
}
