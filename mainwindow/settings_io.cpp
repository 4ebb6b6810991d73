// Loading the settings at start and saving them at close. Loading sets the option
// controls one by one, so that each control's own handler brings the engine into the
// matching state.

#include <QFileInfo>
#include <QSize>
#include <exception>
#include <vector>

#include "mainwindow/PochiponSwMain.h"
#include "mainwindow/switch_count.h"
#include "pictures/picture_batch.h"
#include "settings/settings_file.h"
#include "ui/application.h"

using namespace Qt::Literals::StringLiterals;

void TKoroSwitch::LoadSettings() {
  const settings::Loaded stored = settings::load(dataFolder_);
  if (stored.problem) ui::app().showMessage(*stored.problem);
  const settings::Settings& saved = stored.values;

  OshiteHannouRadioButton.setChecked(saved.pressReaction);
  HanasiteHannouRadioButton.setChecked(saved.releaseReaction);
  TebureChkBox.setChecked(saved.tremorFilter);
  TebureBar.setPosition(saved.tremorTime);
  HanasenaiChkBox.setChecked(saved.hardToRelease);
  HanasenaiBar.setPosition(saved.hardToReleaseTime);
  EventSelect.setChecked(saved.eventOption);
  if (EventSelect.checked()) setHeight(mainwindow::kEventOptionHeight);
  Event_Tab.setChecked(saved.eventTab);
  Event_Enter.setChecked(saved.eventEnter);
  Event_Space.setChecked(saved.eventSpace);
  Event_LClick.setChecked(saved.eventLeftClick);
  SoundChkBox.setChecked(saved.sound);
  SW_Kazu.setText(saved.switchCount);
  SW_KazuChange();

  // Every picture that is there is decoded first, side by side; the messages and the
  // pictures then come switch by switch.
  std::array<bool, engine::kSwitchCount> present{};
  std::vector<pictures::PictureRequest> requests;
  for (int n = 1; n <= engine::kSwitchCount; ++n) {
    const QString& path = saved.picturePaths[n - 1];
    // Only a regular file can hold a picture: a folder of that name counts as missing.
    present[n - 1] = !path.isEmpty() && QFileInfo(path).isFile();
    const ui::Image& box = *images()[n - 1];
    if (present[n - 1]) requests.push_back({path, QSize(box.width(), box.height())});
  }
  const std::vector<pictures::LoadedPicture> decoded = pictures::loadPictures(requests);
  auto loaded = decoded.begin();

  for (int n = 1; n <= engine::kSwitchCount; ++n) {
    const QString& path = saved.picturePaths[n - 1];
    SwitchState.PicturePath[n - 1] = path;
    if (path.isEmpty()) continue;
    if (!present[n - 1]) {
      ui::app().showMessage(path + u"存在していません"_s);
      SwitchState.PicturePath[n - 1].clear();
      continue;
    }
    // A picture that cannot be shown keeps its path, so that the next save does not
    // lose it, and the other pictures still load.
    try {
      if (loaded->error) std::rethrow_exception(loaded->error);
      images()[n - 1]->setPicture(loaded->image, QFileInfo(path).fileName());
    } catch (const std::exception& error) {
      ui::app().showException(error);
    }
    ++loaded;
  }
}

bool TKoroSwitch::SaveSettings() {
  settings::Settings current;
  current.version = Label6.text();
  current.pressReaction = OshiteHannouRadioButton.checked();
  current.releaseReaction = HanasiteHannouRadioButton.checked();
  current.tremorFilter = TebureChkBox.checked();
  current.tremorTime = TebureBar.position();
  current.hardToRelease = HanasenaiChkBox.checked();
  current.hardToReleaseTime = HanasenaiBar.position();
  current.eventOption = EventSelect.checked();
  current.eventTab = Event_Tab.checked();
  current.eventEnter = Event_Enter.checked();
  current.eventSpace = Event_Space.checked();
  current.eventLeftClick = Event_LClick.checked();
  current.sound = SoundChkBox.checked();
  current.switchCount = SW_Kazu.text();
  current.picturePaths = SwitchState.PicturePath;

  const std::optional<QString> problem = settings::save(dataFolder_, current);
  // Shown here rather than thrown, so that closing and quitting go on all the same.
  if (problem && !saveFailureAlreadyShown_) ui::app().showError(*problem);
  return !problem;
}
