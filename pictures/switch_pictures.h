#pragma once

// The pictures of the eight switch panels: choosing one by double-clicking it, and
// locking them all against change by double-clicking the first panel's frame.

#include <QString>
#include <QStringView>
#include <array>

#include "platform/joystick.h"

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

  // Image1DblClick to Image8DblClick, for switch n (1 to 8): unless locked, lets the user
  // choose a file and shows it; the path is stored only once the picture has loaded. A
  // picture that cannot be loaded throws PictureError, leaving picture and path as they
  // were.
  void imageDblClick(int n);

  // Panel1DblClick: toggles the lock, with its message and Image1's hint.
  void panel1DblClick();

  // Shows the picture at path in switch n's box, sized for that box; the path itself is
  // not stored. Throws PictureError, leaving the box as it was.
  void loadInto(int n, const QString& path);

 private:
  std::array<ui::Image*, platform::kSwitchCount> images_;
  ui::OpenDialog& openDialog_;
  std::array<QString, platform::kSwitchCount>& picturePath_;
  bool& picturesUnlocked_;
};

}  // namespace pictures
