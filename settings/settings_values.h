#pragma once

#include <QString>
#include <array>

#include "platform/event_keys.h"
#include "platform/switch_count.h"

namespace settings {

// Everything the settings file holds, as plain values: what the options, the switch
// count and the pictures of the main window are when it is saved, and become when it
// is loaded. Reading fills every field that is read back.
struct Settings {
  QString version;  // written for the reader of the file; never read back
  bool pressReaction = false;
  bool releaseReaction = false;
  bool tremorFilter = false;
  int tremorTime = 0;
  bool hardToRelease = false;
  int hardToReleaseTime = 0;
  bool eventOption = false;
  std::array<bool, platform::kEventKeyCount> eventKeys{};  // in the order of the event keys
  bool sound = false;
  QString switchCount;
  std::array<QString, platform::kSwitchCount> picturePaths;
};

}  // namespace settings
