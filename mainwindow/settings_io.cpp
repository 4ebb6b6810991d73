// The window's own start-up and close steps: loading the settings at start and saving
// them at close. Loading sets the option controls one by one, so that each control's own
// handler brings the engine into the matching state.

#include "mainwindow/PochiponSwMain.h"
#include "mainwindow/switch_count.h"
#include "settings/settings_file.h"
#include "ui/application.h"

void TKoroSwitch::FormCreate() {
  Timer1.setInterval(engine::kPollIntervalMs);
  SwitchState.TremorFilterOn = false;
  LoadSettings();
  if (EventSelect.checked()) setHeight(mainwindow::kEventOptionHeight);
}

void TKoroSwitch::FormClose() { SaveSettings(); }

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
  for (std::size_t i = 0; i < platform::kEventKeyCount; ++i)
    eventButtons()[i]->setChecked(saved.eventKeys[i]);
  SoundChkBox.setChecked(saved.sound);
  SW_Kazu.setText(saved.switchCount);
  SW_KazuChange();

  pictures_.restore(saved.picturePaths);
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
  for (std::size_t i = 0; i < platform::kEventKeyCount; ++i)
    current.eventKeys[i] = eventButtons()[i]->checked();
  current.sound = SoundChkBox.checked();
  current.switchCount = SW_Kazu.text();
  current.picturePaths = SwitchState.PicturePath;

  const std::optional<QString> problem = settings::save(dataFolder_, current);
  // Shown here rather than thrown, so that closing and quitting go on all the same.
  if (problem && !saveFailureAlreadyShown_) ui::app().showError(*problem);
  return !problem;
}
