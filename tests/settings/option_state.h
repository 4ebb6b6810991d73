#pragma once

#include <ostream>
#include <string>

class TKoroSwitch;

// What the option controls and the engine's timers and flags show after loading.
// Defaults are the state a start without a settings file ends in.
struct OptionState {
  bool press = true;
  bool release = false;
  bool tremor = true;
  bool tremorBoxEnabled = true;
  int tremorPosition = 1;
  bool tremorBarEnabled = true;
  bool tremorFilterOn = true;
  bool hardToRelease = false;
  bool hardToReleaseBoxEnabled = true;
  int hardToReleasePosition = 1;
  bool hardToReleaseBarEnabled = false;
  bool timer1On = true;
  int timer1Ms = 10;
  bool timer2On = false;
  bool eventOption = false;
  std::string eventChosen = "none";  // "TAB", "ENTER", "SPACE", "LClick", or several
  int eventKey = 0;
  bool sound = false;
  std::string switchCount = "8";
  int height = 476;

  bool operator==(const OptionState&) const = default;
};

OptionState optionStateOf(const TKoroSwitch& window);
std::ostream& operator<<(std::ostream& out, const OptionState& state);
