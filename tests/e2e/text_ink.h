#pragma once

// Telling texts and fonts apart on the screen: the ink of a text as the window shows it,
// against the same text drawn here in a chosen font.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

// The smallest box holding every pixel clearly darker than the image's background, its
// commonest shade.
QRect inkBox(const QImage& image);

// The text drawn in black on the background.
QImage drawnText(const QString& text, const QFont& font, const QColor& background);
QFont fontOf(const QString& family, int pixelSize, bool bold);

// The topmost line of text: the rows from the first with ink down to the next without.
QImage firstLineOfText(const QImage& image);

// The share of ink pixels that only one of the two images has, their ink boxes laid
// on each other: 0 for the same text in the same font, near 1 for unrelated ones.
double inkDifference(const QImage& a, const QImage& b);
