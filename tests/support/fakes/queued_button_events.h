#pragma once

#include <map>
#include <vector>

#include "platform/button_events.h"

namespace fakes {

// Button changes as a device would time them, queued by the test and handed to the
// listeners at the next delivery, as the reader thread's queue would hand them over.
class QueuedButtonEvents final : public platform::ButtonEvents {
 public:
  // Queued, not delivered: like a change the device reported while the GUI thread was busy.
  void push(platform::ButtonChange change) { queued_.push_back(change); }
  void setDeviceTimed(bool timed) { deviceTimed_ = timed; }
  // The clock the pushed times count on (a test's virtual clock); CLOCK_MONOTONIC unless set.
  void setNowUs(std::function<std::int64_t()> now) { now_ = std::move(now); }

  void deliverPending() override;
  int addListener(Listener listener) override;
  void removeListener(int id) override { listeners_.erase(id); }
  bool deviceTimed() const override { return deviceTimed_; }
  std::int64_t nowUs() const override { return now_ ? now_() : ButtonEvents::nowUs(); }

  std::size_t listenerCount() const { return listeners_.size(); }

 private:
  std::vector<platform::ButtonChange> queued_;
  std::map<int, Listener> listeners_;
  int nextId_ = 1;
  bool deviceTimed_ = true;
  std::function<std::int64_t()> now_;
};

}  // namespace fakes
