#pragma once

// The main window of the switch tester: the option area at the top, eight switch panels
// below it, and the switch engine's state.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "engine/switch_engine.h"
#include "engine/switch_state.h"
#include "host/main_window_service.h"
#include "pictures/switch_pictures.h"
#include "platform/event_keys.h"
#include "platform/platform.h"
#include "platform/program_folder.h"
#include "ui/choice_controls.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/open_dialog.h"
#include "ui/timer.h"

class TKoroSwitch : public ui::Form, public host::MainWindowService {
 public:
  // Folders end with '/'. The program folder holds the help launcher HELP/autorun, and
  // leads to the shipped files (the reaction sound, the help pages); the data folder holds
  // the settings file.
  TKoroSwitch(platform::Services services, QString programFolder, QString dataFolder);
  // A portable copy, whose settings file lies in its program folder.
  TKoroSwitch(platform::Services services, QString programFolder);
  const QString& programFolder() const { return programFolder_; }
  const QString& dataFolder() const { return dataFolder_; }
  QString shippedFolder() const { return platform::shippedFilesFolder(programFolder_); }
  QString reactionSoundPath() const { return shippedFolder() + QStringLiteral("1.wav"); }
  // The operating system's services the window was handed.
  const platform::Services& services() const { return services_; }

  // The engine's shared state; constructed before the controls, its record prepared
  // before FormCreate runs.
  engine::SwitchState SwitchState;

  // Controls in creation order: a later sibling lies above an earlier one.
  ui::Label Label1;
  ui::Label Label6;
  ui::Label Label4;
  ui::Image Image9;
  ui::Panel Panel13;
  ui::Button JikkouBtn;
  ui::GroupBox GroupBox1;
  ui::RadioButton OshiteHannouRadioButton;
  ui::RadioButton HanasiteHannouRadioButton;
  ui::GroupBox GroupBox3;
  ui::Label Label3;
  ui::GroupBox GroupBox2;
  ui::Label Label2;
  ui::Panel Panel1;
  ui::Image Image1;
  ui::Panel Panel2;
  ui::Image Image2;
  ui::Panel Panel3;
  ui::Image Image3;
  ui::Panel Panel4;
  ui::Image Image4;
  ui::Panel Panel5;
  ui::Image Image5;
  ui::Panel Panel6;
  ui::Image Image6;
  ui::Panel Panel7;
  ui::Image Image7;
  ui::Panel Panel8;
  ui::Image Image8;
  ui::CheckBox HanasenaiChkBox;
  ui::CheckBox TebureChkBox;
  ui::TrackBar HanasenaiBar;
  ui::TrackBar TebureBar;
  ui::Button Button1;
  ui::Button Button4;
  ui::CheckBox EventSelect;
  ui::RadioButton Event_Tab;
  ui::RadioButton Event_Enter;
  ui::RadioButton Event_Space;
  ui::RadioButton Event_LClick;
  ui::CheckBox SoundChkBox;
  ui::Panel Panel15;
  ui::Label Label7;
  ui::ComboBox SW_Kazu;
  ui::OpenDialog OpenDialog1;
  ui::Timer Timer1;
  ui::Timer Timer2;

  // Window events.
  void FormCreate();
  void FormClose();
  void FormPaint();
  void FormMouseMove(ui::ShiftState shift, int x, int y);

  // Option interlocks.
  void OshiteHannouRadioButtonClick();
  void HanasiteHannouRadioButtonClick();
  void TebureChkBoxClick();
  void HanasenaiChkBoxClick();
  void TebureBarChange();
  void HanasenaiBarChange();
  void EventSelectClick();
  void SW_KazuChange();

  // Event mode. Each event button chooses the virtual key of its row of the event keys.
  void EventButtonClick(std::uint8_t virtualKey);
  void JikkouBtnClick();

  // Settings file.
  void LoadSettings();
  // False when the file could not be written (the error has then been shown).
  bool SaveSettings();

  // Help, links and pointer feedback.
  void Button1Click();
  void Button4Click();
  void Button4MouseMove(ui::ShiftState shift, int x, int y);
  void Label1Click();
  void Label1MouseMove(ui::ShiftState shift, int x, int y);

  // Switch pictures: every picture's double-click goes to one routine for its switch.
  void Panel1DblClick();
  void Image1DblClick() { PictureDblClick(Image1); }
  void Image2DblClick() { PictureDblClick(Image2); }
  void Image3DblClick() { PictureDblClick(Image3); }
  void Image4DblClick() { PictureDblClick(Image4); }
  void Image5DblClick() { PictureDblClick(Image5); }
  void Image6DblClick() { PictureDblClick(Image6); }
  void Image7DblClick() { PictureDblClick(Image7); }
  void Image8DblClick() { PictureDblClick(Image8); }
  void PictureDblClick(ui::Image& sender);

  // Switch notes: a press on a picture, whose Tag is the switch number.
  void Image1MouseDown(ui::MouseButton b, ui::ShiftState s) { PictureMouseDown(Image1, b, s); }
  void Image2MouseDown(ui::MouseButton b, ui::ShiftState s) { PictureMouseDown(Image2, b, s); }
  void Image3MouseDown(ui::MouseButton b, ui::ShiftState s) { PictureMouseDown(Image3, b, s); }
  void Image4MouseDown(ui::MouseButton b, ui::ShiftState s) { PictureMouseDown(Image4, b, s); }
  void Image5MouseDown(ui::MouseButton b, ui::ShiftState s) { PictureMouseDown(Image5, b, s); }
  void Image6MouseDown(ui::MouseButton b, ui::ShiftState s) { PictureMouseDown(Image6, b, s); }
  void Image7MouseDown(ui::MouseButton b, ui::ShiftState s) { PictureMouseDown(Image7, b, s); }
  void Image8MouseDown(ui::MouseButton b, ui::ShiftState s) { PictureMouseDown(Image8, b, s); }
  void PictureMouseDown(ui::Image& sender, ui::MouseButton button, ui::ShiftState shift);
  // Opens the notes of switch `number` (in decimal) over this window and returns once
  // they are closed; handed over by the program, which owns the notes dialog. Empty for a
  // main window on its own, whose pictures then open no notes.
  std::function<void(const QString& number)> ShowSwitchNotes;

  // Opens the record window (F2, or 記録… in the menu of a right-click on the window's
  // bare surface); handed over by the program, which loads that window when first asked.
  std::function<void()> ShowRecord;
  // The record of switch use hears from the engine from now on.
  void observeSwitches(engine::SwitchObserver& observer) { engine_.setObserver(observer); }
  engine::ReactionSettings reactionSettings() const { return engine_.settingsInForce(); }

  // A switch test's hold on the window, and options set as their controls set them.
  std::unique_ptr<host::MainWindowHold> holdReading() override;
  void applySettings(const engine::ReactionSettings& settings) override;

  std::array<ui::Panel*, engine::kSwitchCount> panels();
  std::array<ui::Image*, engine::kSwitchCount> images();
  // The choices of what event mode sends, in the order of the event keys
  // (platform/event_keys.h).
  std::array<ui::RadioButton*, platform::kEventKeyCount> eventButtons();
  // The controls the engine reads, as this window hands them to its engine.
  engine::EngineControls engineControls();

 private:
  void placeControls();
  void setInitialStates();
  void setTabOrder();
  void nameControlsForScreenReaders();
  void wireEvents();

  friend class ReadingHold;
  void releaseReading();
  // The controls that change what the window reads or does, disabled while it is held.
  std::vector<ui::Control*> optionControls();
  void lockOptions();
  void unlockOptions();

  platform::Services services_;
  QString programFolder_;
  QString dataFolder_;
  engine::SwitchEngine engine_;
  pictures::SwitchPictures pictures_;
  // Quit saves and then closes, which saves again: a failure is shown for the first only.
  bool saveFailureAlreadyShown_ = false;
  int readingHolds_ = 0;
  // Each option control as it was before the hold: enabled, and what it told a screen reader.
  struct HeldOption {
    ui::Control* control;
    bool enabled;
    QString description;
  };
  std::vector<HeldOption> heldOptions_;
};
