// A switch test holds the window: its timers read nothing, and its options, which would
// set the timers going again, cannot be changed until the test lets go.

#include "mainwindow/PochiponSwMain.h"

#include <QWidget>

using namespace Qt::Literals::StringLiterals;

class ReadingHold final : public host::MainWindowHold {
 public:
  explicit ReadingHold(TKoroSwitch& window) : window_(window) {}
  ~ReadingHold() override { window_.releaseReading(); }

 private:
  TKoroSwitch& window_;
};

namespace {
const QString kHeldReason = u"記録のウィンドウでテストをしている間は変更できません。"_s;
}

std::unique_ptr<host::MainWindowHold> TKoroSwitch::holdReading() {
  if (readingHolds_++ == 0) {
    lockOptions();
    Timer1.setHeld(true);
    Timer2.setHeld(true);
  }
  return std::make_unique<ReadingHold>(*this);
}

// The handlers kept the timers as the options say all along; letting go starts them.
void TKoroSwitch::releaseReading() {
  if (--readingHolds_ > 0) return;
  unlockOptions();
  Timer1.setHeld(false);
  Timer2.setHeld(false);
}

// The order a settings file is loaded in, so that the handlers resolve the options as there.
void TKoroSwitch::applySettings(const engine::ReactionSettings& settings) {
  using Reaction = engine::ReactionSettings::Reaction;
  const bool held = readingHolds_ > 0;
  if (held) unlockOptions();
  OshiteHannouRadioButton.setChecked(settings.reaction == Reaction::OnPress);
  HanasiteHannouRadioButton.setChecked(settings.reaction == Reaction::OnRelease);
  TebureChkBox.setChecked(settings.tremorFilter);
  TebureBar.setPosition(settings.tremorPosition);
  HanasenaiChkBox.setChecked(settings.hardToRelease);
  HanasenaiBar.setPosition(settings.hardToReleasePosition);
  if (held) lockOptions();
}

std::vector<ui::Control*> TKoroSwitch::optionControls() {
  std::vector<ui::Control*> controls{&OshiteHannouRadioButton,
                                     &HanasiteHannouRadioButton,
                                     &TebureChkBox,
                                     &TebureBar,
                                     &HanasenaiChkBox,
                                     &HanasenaiBar,
                                     &EventSelect,
                                     &JikkouBtn,
                                     &SW_Kazu};
  for (ui::RadioButton* event : eventButtons()) controls.push_back(event);
  return controls;
}

void TKoroSwitch::lockOptions() {
  for (ui::Control* control : optionControls()) {
    const QString description = control->widget()->accessibleDescription();
    heldOptions_.push_back({control, control->enabled(), description});
    control->setEnabled(false);
    control->setAccessibleDescription(description.isEmpty() ? kHeldReason
                                                            : description + u'\n' + kHeldReason);
  }
}

void TKoroSwitch::unlockOptions() {
  for (const HeldOption& held : heldOptions_) {
    held.control->setEnabled(held.enabled);
    held.control->setAccessibleDescription(held.description);
  }
  heldOptions_.clear();
}
