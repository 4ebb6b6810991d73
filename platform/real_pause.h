#pragma once

#include "platform/pause.h"

namespace platform {

// Sleeps the calling thread; on the GUI thread nothing is repainted meanwhile.
class RealPause : public Pause {
 public:
  void sleep(int ms) override;
};

}  // namespace platform
