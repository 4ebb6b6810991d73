/*
 * Lights the panel of a lone pressed switch, or darkens every panel and tells the observer. While
 * the hold box is checked, the first "on" call latches and later ones return at once, until an
 * "off" call clears the latch.
 */
#include <bit>

#include "engine/panel_colors.h"
#include "engine/switch_engine.h"
#include "ui/choice_controls.h"
#include "ui/controls.h"

namespace engine {

namespace {
// The panel index of a word with exactly one of the eight switch bits set, else -1.
int singleSwitchIndex(std::int32_t switches) {
  const auto word = static_cast<std::uint32_t>(switches);
  // Several bits, or a bit above the switches, light nothing: 0b100 gives panel 2, 0b110 gives -1.
  if (word == 0 || word >= (1u << kSwitchCount) || !std::has_single_bit(word)) return -1;
  return std::countr_zero(word);
}
}  // namespace

void SwitchEngine::ShowSwitchState(std::int32_t switches, bool on) {
  if (!on) {
    s_.IndicatorLatched = false;
    for (ui::Panel* panel : c_.Panels) panel->setColor(kIdlePanelColor);
    observer_->panelsCleared();
    return;
  }
  if (c_.HanasenaiChkBox.checked() && s_.IndicatorLatched) return;
  s_.IndicatorLatched = true;
  if (const int index = singleSwitchIndex(switches); index >= 0) {
    c_.Panels[index]->setColor(kLitPanelColor);
    observer_->panelLit(index);
    if (c_.SoundChkBox.checked()) playReactionSound();
  }
  if (s_.EventMode) WaitForRelease();
}

}  // namespace engine
