#include "mainwindow/PochiponSwMain.h"

#include "engine/panel_colors.h"
#include "ui/designed_fonts.h"
#include "ui/program_title.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString eventCaption(std::uint8_t virtualKey) {
  for (const platform::EventKey& key : platform::kEventKeys)
    if (key.virtualKey == virtualKey) return QStringView(key.caption).toString();
  return {};
}

}  // namespace

TKoroSwitch::TKoroSwitch(platform::Services services, QString programFolder)
    : TKoroSwitch(services, programFolder, programFolder) {}

TKoroSwitch::TKoroSwitch(platform::Services services, QString programFolder, QString dataFolder)
    : ui::Form(ui::kProgramTitle.toString(), ui::kDesignedProportionalFont.toString(), -12),
      Label1(*this, u"「ころりんパッド。」"_s),
      Label6(*this, u"Ver 1.0"_s),
      Label4(*this, u"プロジェクト"_s),
      Image9(*this),
      Panel13(*this),
      JikkouBtn(Panel13, u"実行"_s),
      GroupBox1(*this, u"スイッチを"_s),
      OshiteHannouRadioButton(GroupBox1, u"押して反応"_s),
      HanasiteHannouRadioButton(GroupBox1, u"放して反応"_s),
      GroupBox3(*this, QString()),
      Label3(GroupBox3, u"無視する時間を調整して下さい"_s),
      GroupBox2(*this, QString()),
      Label2(GroupBox2, u"放すまでの時間を調整して下さい"_s),
      Panel1(*this, u"スイッチ１"_s),
      Image1(Panel1),
      Panel2(*this, u"スイッチ２"_s),
      Image2(Panel2),
      Panel3(*this, u"スイッチ３"_s),
      Image3(Panel3),
      Panel4(*this, u"スイッチ４"_s),
      Image4(Panel4),
      Panel5(*this, u"スイッチ５"_s),
      Image5(Panel5),
      Panel6(*this, u"スイッチ６"_s),
      Image6(Panel6),
      Panel7(*this, u"スイッチ７"_s),
      Image7(Panel7),
      Panel8(*this, u"スイッチ８"_s),
      Image8(Panel8),
      HanasenaiChkBox(*this, u"スイッチが放しにくい"_s),
      TebureChkBox(*this, u"手ぶれ対策"_s),
      HanasenaiBar(*this),
      TebureBar(*this),
      Button1(*this, u"HELP"_s),
      Button4(*this, u"終了"_s),
      EventSelect(*this, u"反応時のイベント"_s),
      Event_Tab(*this, eventCaption(platform::VK_TAB)),
      Event_Enter(*this, eventCaption(platform::VK_RETURN)),
      Event_Space(*this, eventCaption(platform::VK_SPACE)),
      Event_LClick(*this, eventCaption(platform::VK_LBUTTON)),
      SoundChkBox(*this, u"反応時に音を出す"_s),
      Panel15(*this),
      Label7(Panel15, u"スイッチ数"_s),
      SW_Kazu(Panel15),
      OpenDialog1(*this),
      services_(services),
      programFolder_(std::move(programFolder)),
      dataFolder_(std::move(dataFolder)),
      engine_(SwitchState, engineControls(), services, reactionSoundPath()),
      pictures_(images(), OpenDialog1, SwitchState.PicturePath, SwitchState.PicturesUnlocked) {
  placeControls();
  setInitialStates();
  setTabOrder();
  nameControlsForScreenReaders();
  wireEvents();
  SwitchState.prepareJoyInfo();
  FormCreate();
}

std::array<ui::Panel*, engine::kSwitchCount> TKoroSwitch::panels() {
  return {&Panel1, &Panel2, &Panel3, &Panel4, &Panel5, &Panel6, &Panel7, &Panel8};
}

std::array<ui::Image*, engine::kSwitchCount> TKoroSwitch::images() {
  return {&Image1, &Image2, &Image3, &Image4, &Image5, &Image6, &Image7, &Image8};
}

std::array<ui::RadioButton*, platform::kEventKeyCount> TKoroSwitch::eventButtons() {
  ui::RadioButton* const buttons[] = {&Event_Tab, &Event_Enter, &Event_Space, &Event_LClick};
  static_assert(std::size(buttons) == platform::kEventKeyCount, "one button for each event key");
  return std::to_array(buttons);
}

engine::EngineControls TKoroSwitch::engineControls() {
  return {OshiteHannouRadioButton,
          HanasiteHannouRadioButton,
          TebureChkBox,
          TebureBar,
          HanasenaiChkBox,
          HanasenaiBar,
          SoundChkBox,
          panels(),
          Timer1};
}

void TKoroSwitch::setInitialStates() {
  Image9.setPicture(QImage(u":/mainwindow/title.bmp"_s));

  JikkouBtn.setEnabled(false);
  JikkouBtn.setCancel(true);
  OshiteHannouRadioButton.setChecked(true);

  for (int n = 0; n < engine::kSwitchCount; ++n) {
    panels()[n]->setColor(engine::kIdlePanelColor);
    panels()[n]->setLitColor(engine::kLitPanelColor);
    ui::Image& image = *images()[n];
    image.tag = n + 1;
    image.setHint(pictures::kPictureHint.toString());
    image.setShowHint(n == 0);
  }

  for (ui::TrackBar* bar : {&HanasenaiBar, &TebureBar}) {
    bar->setRange(1, 11);
    bar->setPosition(1);
    bar->setEnabled(false);
  }

  for (ui::RadioButton* event : eventButtons()) event->setEnabled(false);
  SoundChkBox.setVisible(false);
  SoundChkBox.setEnabled(false);

  SW_Kazu.setItems({u" 8"_s, u" 4"_s});
  SW_Kazu.setText(u" 8"_s);
  SW_Kazu.setItemHeight(19);

  OpenDialog1.filter = u"(*.JPG; *.BMP)|*.JPG;  *.BMP"_s;
  OpenDialog1.filterIndex = 2;
  OpenDialog1.fileMustExist = true;

  Timer1.setInterval(engine::kPollIntervalMs);
  Timer1.setEnabled(true);
  Timer2.setEnabled(false);
  Timer2.setInterval(engine::kHardToReleasePollIntervalMs);
}

void TKoroSwitch::setTabOrder() {
  // Panels and group boxes take no focus: the focusable controls inside them stand in
  // their place (GroupBox1, Panel13, Panel15).
  const std::array<ui::Control*, 16> order{&HanasiteHannouRadioButton,
                                           &OshiteHannouRadioButton,
                                           &TebureBar,
                                           &HanasenaiBar,
                                           &TebureChkBox,
                                           &HanasenaiChkBox,
                                           &EventSelect,
                                           &Event_Tab,
                                           &Event_Enter,
                                           &Event_Space,
                                           &Event_LClick,
                                           &JikkouBtn,
                                           &SoundChkBox,
                                           &Button4,
                                           &Button1,
                                           &SW_Kazu};
  for (std::size_t i = 1; i < order.size(); ++i) ui::Control::setTabOrder(*order[i - 1], *order[i]);
}
