#include "pictures/switch_pictures.h"

#include <QFileInfo>
#include <exception>
#include <vector>

#include "pictures/picture_batch.h"
#include "pictures/picture_loader.h"
#include "pictures/storable_path.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/open_dialog.h"

using namespace Qt::Literals::StringLiterals;

namespace pictures {

namespace {

const QString kLockedMessage = QStringLiteral("画像をロックしました！");
const QString kUnlockedMessage = QStringLiteral("画像をダブルクリックで変更できます。");
const QString kMissingMessageEnd = QStringLiteral("存在していません");

QString refusalMessage(PathStorage storage, const QString& path) {
  if (storage == PathStorage::ControlCharacter)
    return u"このファイルの名前には改行などの制御文字が含まれていて、設定ファイルに保存できないため"
           u"、"
           u"選べません。\n別の名前のファイルを選んでください。"_s;
  return u"このファイルのパスは %1 文字あり、設定ファイルに保存できる %2 文字を超えているため、"
         u"選べません。\n短いパスの場所にあるファイルを選んでください。"_s.arg(path.size())
             .arg(kLongestStoredPath);
}

const QString kShownForThisRunMessage = QStringLiteral(
    "このファイル名には設定ファイルに保存できない文字が含まれています。\n"
    "この画像は今回だけ表示し、設定には前の画像を残します。");

}  // namespace

SwitchPictures::SwitchPictures(std::array<ui::Image*, platform::kSwitchCount> images,
                               ui::OpenDialog& openDialog,
                               std::array<QString, platform::kSwitchCount>& picturePath,
                               bool& picturesUnlocked)
    : images_(images),
      openDialog_(openDialog),
      picturePath_(picturePath),
      picturesUnlocked_(picturesUnlocked) {}

void SwitchPictures::choose(int n) {
  if (!picturesUnlocked_) return;
  if (!openDialog_.execute()) return;
  const QString path = openDialog_.fileName();
  // A path the settings file would change is caught now, not at the next start when the
  // picture it replaced is gone too.
  const PathStorage storage = pathStorage(path);
  if (storage == PathStorage::ControlCharacter || storage == PathStorage::TooLong) {
    ui::app().showMessage(refusalMessage(storage, path));
    return;
  }
  show(n, loadPicture(path, boxSize(n)), path);
  if (storage == PathStorage::NotCp932) {
    ui::app().showMessage(kShownForThisRunMessage);
    return;
  }
  picturePath_.at(n - 1) = path;
}

void SwitchPictures::toggleLock() {
  picturesUnlocked_ = !picturesUnlocked_;
  if (picturesUnlocked_) {
    images_[0]->setHint(kPictureHint.toString());
    ui::app().showMessage(kUnlockedMessage);
  } else {
    images_[0]->setHint(QString());
    ui::app().showMessage(kLockedMessage);
  }
}

void SwitchPictures::restore(const std::array<QString, platform::kSwitchCount>& paths) {
  // Every picture that is there is decoded first, side by side; the messages and the
  // pictures then come switch by switch.
  std::array<bool, platform::kSwitchCount> present{};
  std::vector<PictureRequest> requests;
  for (int n = 1; n <= platform::kSwitchCount; ++n) {
    const QString& path = paths[n - 1];
    // Only a regular file can hold a picture: a folder of that name counts as missing.
    present[n - 1] = !path.isEmpty() && QFileInfo(path).isFile();
    if (present[n - 1]) requests.push_back({path, boxSize(n)});
  }
  const std::vector<LoadedPicture> decoded = loadPictures(requests);
  auto loaded = decoded.begin();

  for (int n = 1; n <= platform::kSwitchCount; ++n) {
    const QString& path = paths[n - 1];
    picturePath_[n - 1] = path;
    if (path.isEmpty()) continue;
    if (!present[n - 1]) {
      ui::app().showMessage(path + kMissingMessageEnd);
      picturePath_[n - 1].clear();
      continue;
    }
    // A picture that cannot be shown keeps its path, so that the next save does not
    // lose it, and the other pictures still load.
    try {
      if (loaded->error) std::rethrow_exception(loaded->error);
      show(n, loaded->image, path);
    } catch (const std::exception& error) {
      ui::app().showException(error);
    }
    ++loaded;
  }
}

void SwitchPictures::show(int n, const QImage& picture, const QString& path) {
  images_.at(n - 1)->setPicture(picture, QFileInfo(path).fileName());
}

QSize SwitchPictures::boxSize(int n) const {
  const ui::Image& box = *images_.at(n - 1);
  return QSize(box.width(), box.height());
}

}  // namespace pictures
