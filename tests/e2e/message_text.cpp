/*
 * Reads a message box's first line of text off the screen and compares it, every 50 ms until a
 * deadline, with the same text drawn here.
 */
#include "tests/e2e/message_text.h"

#include <QGuiApplication>

#include "tests/e2e/tester.h"
#include "tests/e2e/text_ink.h"

double waitForMessageText(const XScreen& screen, XWindow box, const QString& text,
                          std::chrono::milliseconds timeout) {
  double difference = 1;
  waitUntil(
      [&] {
        const QImage line = firstLineOfText(screen.grab(screen.clientArea(box)));
        // The line's top-left pixel serves as the background colour to draw the expected text on.
        difference =
            inkDifference(line, drawnText(text, QGuiApplication::font(), line.pixelColor(0, 0)));
        return difference < 0.1;
      },
      timeout, std::chrono::milliseconds(50));
  return difference;
}
