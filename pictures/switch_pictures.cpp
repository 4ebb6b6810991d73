#include "pictures/switch_pictures.h"

#include <QFileInfo>
#include <QSize>

#include "pictures/picture_loader.h"
#include "platform/cp932.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/open_dialog.h"

namespace pictures {

namespace {

const QString kLockedMessage = QStringLiteral("画像をロックしました！");
const QString kUnlockedMessage = QStringLiteral("画像をダブルクリックで変更できます。");
const QString kPathNotStorable = QStringLiteral(
    "このファイル名には設定ファイルに保存できない文字が含まれているため、選べません。\n"
    "別の名前のファイルを選んでください。");

}  // namespace

SwitchPictures::SwitchPictures(std::array<ui::Image*, platform::kSwitchCount> images,
                               ui::OpenDialog& openDialog,
                               std::array<QString, platform::kSwitchCount>& picturePath,
                               bool& picturesUnlocked)
    : images_(images),
      openDialog_(openDialog),
      picturePath_(picturePath),
      picturesUnlocked_(picturesUnlocked) {}

void SwitchPictures::imageDblClick(int n) {
  if (!picturesUnlocked_) return;
  if (!openDialog_.execute()) return;
  const QString path = openDialog_.fileName();
  // The settings file is CP932: a name it cannot hold would be lost at the next save.
  if (!platform::encodeCp932(path)) {
    ui::app().showMessage(kPathNotStorable);
    return;
  }
  loadInto(n, path);
  picturePath_.at(n - 1) = path;
}

void SwitchPictures::panel1DblClick() {
  picturesUnlocked_ = !picturesUnlocked_;
  if (picturesUnlocked_) {
    images_[0]->setHint(kPictureHint.toString());
    ui::app().showMessage(kUnlockedMessage);
  } else {
    images_[0]->setHint(QString());
    ui::app().showMessage(kLockedMessage);
  }
}

void SwitchPictures::loadInto(int n, const QString& path) {
  ui::Image& box = *images_.at(n - 1);
  box.setPicture(loadPicture(path, QSize(box.width(), box.height())),
                 QFileInfo(path).fileName());
}

}  // namespace pictures
