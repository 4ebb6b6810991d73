#pragma once

// What the main window offers the record window: a test's hold on its reading, and the
// reaction options set as its own controls set them.

#include <memory>

#include "engine/switch_observer.h"

namespace host {

// While one lives, the main window reads nothing and its options cannot be changed (a
// screen reader is told why). When the last one goes, its timers run as the options in
// force then say.
class MainWindowHold {
 public:
  virtual ~MainWindowHold() = default;
};

class MainWindowService {
 public:
  [[nodiscard]] virtual std::unique_ptr<MainWindowHold> holdReading() = 0;
  // The reaction, the tremor filter and the hard-to-release mode with their bars, each
  // set through its control's own handler, so that the options stay consistent; event
  // mode is left as it is. Allowed during a hold, which it does not end.
  virtual void applySettings(const engine::ReactionSettings& settings) = 0;

 protected:
  ~MainWindowService() = default;
};

}  // namespace host
