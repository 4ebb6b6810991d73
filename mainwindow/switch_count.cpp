#include "mainwindow/switch_count.h"

#include <cstdlib>

namespace mainwindow {

namespace {

constexpr int kOneRowHeight = 324;
constexpr int kTwoRowsHeight = 476;

}  // namespace

// Outside ASCII every character becomes bytes of 0x80 and above in UTF-8, which are
// neither a blank, a sign nor a digit to strtol.
long switchCountFromText(const QString& text) {
  return std::strtol(text.toUtf8().constData(), nullptr, 10);
}

int heightForSwitchCount(const QString& text) {
  return switchCountFromText(text) == 4 ? kOneRowHeight : kTwoRowsHeight;
}

}  // namespace mainwindow
