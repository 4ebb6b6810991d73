#pragma once

// The pictures of the eight switch panels: choosing one by double-clicking it, locking
// them all against change by double-clicking the first panel's frame, and restoring the
// saved ones at start.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringView>
#include <array>

#include "platform/switch_count.h"

namespace ui {
class Image;
class OpenDialog;
}  // namespace ui

namespace pictures {

// The hint of a picture that can be changed, shown on switch 1's while unlocked.
inline constexpr QStringView kPictureHint = u"クリックして画像を選択できます。";

class SwitchPictures {
 public:
  // Everything is the main window's: the picture boxes of switches 1 to 8, its open
  // dialog (filter already set), and the paths and lock flag of the switch state.
  SwitchPictures(std::array<ui::Image*, platform::kSwitchCount> images, ui::OpenDialog& openDialog,
                 std::array<QString, platform::kSwitchCount>& picturePath, bool& picturesUnlocked);

  // For switch n (1 to 8): unless locked, lets the user choose a file and shows it; the
  // path is stored only once the picture has loaded. A path the settings file cannot hold
  // as it is (a control character, too long) is refused with a message; one it can hold
  // only with characters replaced (not CP932) is shown for this run, with a message, and
  // the stored path stays as it was. A picture that cannot be loaded throws PictureError,
  // leaving picture and path as they were.
  void choose(int n);

  // Locks the pictures or unlocks them, with its message and Image1's hint.
  void toggleLock();

  // The pictures saved in the settings, at start: each path is stored; a file that is
  // not there is reported and its path dropped; a picture that cannot be shown is
  // reported and keeps its path, and the others still load.
  void restore(const std::array<QString, platform::kSwitchCount>& paths);

 private:
  void show(int n, const QImage& picture, const QString& path);
  QSize boxSize(int n) const;

  std::array<ui::Image*, platform::kSwitchCount> images_;
  ui::OpenDialog& openDialog_;
  std::array<QString, platform::kSwitchCount>& picturePath_;
  bool& picturesUnlocked_;
};

}  // namespace pictures
