// What screen readers call the controls whose own text does not say what they are.

#include "mainwindow/PochiponSwMain.h"

using namespace Qt::Literals::StringLiterals;

void TKoroSwitch::nameControlsForScreenReaders() {
  Image9.setAccessibleName(u"ぽちぽちテスター。"_s);

  TebureBar.setAccessibleName(u"無視する時間"_s);
  TebureBar.setAccessibleDescription(Label3.text());
  HanasenaiBar.setAccessibleName(u"放すまでの時間"_s);
  HanasenaiBar.setAccessibleDescription(Label2.text());
  // The check boxes stand on the frames of these boxes as their titles.
  GroupBox3.setAccessibleName(u"手ぶれ対策"_s);
  GroupBox2.setAccessibleName(u"スイッチが放しにくい"_s);

  // A combo box reads as its text, and as its name only while that is empty; the label
  // beside it is told as the one that names it.
  Label7.setNamedControl(SW_Kazu);
  SW_Kazu.setAccessibleName(Label7.text());

  for (int n = 0; n < engine::kSwitchCount; ++n)
    images()[n]->setAccessibleName(panels()[n]->caption() + u"の画像"_s);
}
