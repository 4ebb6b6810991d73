/*
 * Compares text on screen by its ink: the pixels darker than the image's most common grey by more
 * than a threshold. inkBox bounds them, and firstLineOfText crops the first band of inked rows.
 * drawnText renders reference text in black. inkDifference lines up two ink boxes at their
 * top-left corners and returns the share of inked pixels that only one side has.
 */
#include "tests/e2e/text_ink.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>

namespace {

// Anti-aliased edges are left out, so both sides of a comparison agree on the outline.
constexpr int kInkDarkness = 96;

// Coordinates outside the image count as no ink, so callers may probe past the edges. On a white
// background (grey 255), only greys below 159 are ink.
bool isInk(const QImage& image, int background, int x, int y) {
  return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
         background - qGray(image.pixel(x, y)) > kInkDarkness;
}

// Text covers less of its box than the background does.
int backgroundOf(const QImage& image) {
  // Builds a histogram of grey levels and takes the most common one; on a tie, max_element returns
  // the lowest grey.
  std::array<int, 256> counts{};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      ++counts[static_cast<std::size_t>(qGray(image.pixel(x, y)))];
  return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

}  // namespace

// Returns an empty rectangle for a null image or one without ink. Each inked pixel's 1×1 rectangle
// grows the bounding box.
QRect inkBox(const QImage& image) {
  if (image.isNull()) return {};
  const int background = backgroundOf(image);
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (isInk(image, background, x, y)) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

QFont fontOf(const QString& family, int pixelSize, bool bold) {
  QFont font(family);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

QImage drawnText(const QString& text, const QFont& font, const QColor& background) {
  const QFontMetrics metrics(font);
  constexpr int kMargin = 4;
  // The image is the text's advance and height plus a 4-pixel margin on each side. The baseline is
  // set at the margin plus the ascent, so the glyphs lie inside the margins.
  QImage image(metrics.horizontalAdvance(text) + 2 * kMargin, metrics.height() + 2 * kMargin,
               QImage::Format_RGB32);
  image.fill(background);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(kMargin, kMargin + metrics.ascent(), text);
  return image;
}

// The first inked row starts the band and the next row without ink ends it. One row above the band
// is kept when it exists.
QImage firstLineOfText(const QImage& image) {
  if (image.isNull()) return {};
  const int background = backgroundOf(image);
  auto rowHasInk = [&](int y) {
    for (int x = 0; x < image.width(); ++x)
      if (isInk(image, background, x, y)) return true;
    return false;
  };
  int top = 0;
  while (top < image.height() && !rowHasInk(top)) ++top;
  int bottom = top;
  while (bottom < image.height() && rowHasInk(bottom)) ++bottom;
  const int from = std::max(0, top - 1);
  return image.copy(0, from, image.width(), bottom - from + 1);
}

// Returns 1.0 when either image has no ink. It compares over the larger width and height; a pixel
// past one side's box counts as not ink there. For example, if A has 100 inked pixels and B has
// those same pixels plus 10 more, the result is 10/110 ≈ 0.09.
double inkDifference(const QImage& a, const QImage& b) {
  const QRect boxA = inkBox(a), boxB = inkBox(b);
  if (boxA.isEmpty() || boxB.isEmpty()) return 1.0;
  const int backgroundA = backgroundOf(a), backgroundB = backgroundOf(b);
  const int width = std::max(boxA.width(), boxB.width());
  const int height = std::max(boxA.height(), boxB.height());
  int either = 0, onlyOne = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool inA = isInk(a, backgroundA, boxA.left() + x, boxA.top() + y) && x < boxA.width() &&
                       y < boxA.height();
      const bool inB = isInk(b, backgroundB, boxB.left() + x, boxB.top() + y) && x < boxB.width() &&
                       y < boxB.height();
      either += inA || inB;
      onlyOne += inA != inB;
    }
  }
  return either ? static_cast<double>(onlyOne) / either : 1.0;
}
