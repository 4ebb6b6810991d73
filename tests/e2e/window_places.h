#pragma once

// The main window's controls where the user clicks them, in client coordinates, from the
// window's layout.

#include <QPoint>
#include <QRect>

namespace places {

struct Place {
  QRect area;
  // A check box or radio button is clicked on its box, left of its text.
  bool boxed = true;
  QPoint point() const {
    return boxed ? QPoint(area.left() + 8, area.center().y()) : area.center();
  }
};

inline constexpr Place pressReaction{{24, 56, 129, 17}};        // "押して反応"
inline constexpr Place releaseReaction{{24, 80, 121, 17}};      // "放して反応"
inline constexpr Place tremorBox{{216, 8, 193, 17}};            // "手ぶれ対策"
inline constexpr Place hardToReleaseBox{{456, 8, 209, 17}};     // "スイッチが放しにくい"
inline constexpr Place eventOption{{16, 120, 145, 17}};         // "反応時のイベント"
inline constexpr Place eventTab{{160, 120, 49, 17}};            // "TAB"
inline constexpr Place eventEnter{{216, 120, 57, 17}};          // "ENTER"
inline constexpr Place eventSpace{{280, 120, 57, 17}};          // "SPACE"
inline constexpr Place eventLeftClick{{344, 120, 73, 17}};      // "左クリック"
inline constexpr Place execute{{424, 112, 65, 33}, false};      // "実行"
inline constexpr Place quit{{768, 24, 41, 25}, false};          // "終了"
inline constexpr Place switchCount{{786, 112, 49, 27}, false};  // the switch count box
inline constexpr Place help{{696, 24, 57, 25}, false};          // "HELP"
inline constexpr Place projectLabel{{723, 88, 84, 16}, false};  // "プロジェクト"

// Switch n's panel, four in a row, and its picture box.
inline QRect panel(int n) {
  constexpr int lefts[] = {8, 219, 429, 640};
  constexpr int tops[] = {152, 304};
  return QRect(lefts[(n - 1) % 4], tops[(n - 1) / 4], 200, 140);
}
inline QRect picture(int n) { return QRect(panel(n).topLeft() + QPoint(8, 8), QSize(177, 121)); }

}  // namespace places
