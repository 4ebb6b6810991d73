#include "platform/real_pause.h"

#include <chrono>
#include <thread>

namespace platform {

void RealPause::sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace platform
