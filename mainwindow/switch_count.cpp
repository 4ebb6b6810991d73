#include "mainwindow/switch_count.h"

#include <limits>

namespace mainwindow {

namespace {

bool isCBlank(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

constexpr int kOneRowHeight = 324;
constexpr int kTwoRowsHeight = 476;

}  // namespace

long switchCountFromText(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && isCBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  // Accumulated as a negative number so that the lowest long fits too.
  constexpr long kLowest = std::numeric_limits<long>::min();
  long value = 0;
  bool overflow = false;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    const long digit = text[i].unicode() - u'0';
    if (value < (kLowest + digit) / 10)
      overflow = true;
    else
      value = value * 10 - digit;
  }
  if (overflow) return negative ? kLowest : std::numeric_limits<long>::max();
  if (negative) return value;
  return value == kLowest ? std::numeric_limits<long>::max() : -value;
}

int heightForSwitchCount(const QString& text) {
  return switchCountFromText(text) == 4 ? kOneRowHeight : kTwoRowsHeight;
}

}  // namespace mainwindow
