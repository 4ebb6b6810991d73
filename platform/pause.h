#pragma once

namespace platform {

// A blocking pause of the calling (GUI) thread.
class Pause {
 public:
  virtual ~Pause() = default;
  virtual void sleep(int ms) = 0;
};

}  // namespace platform
