#include "queued_button_events.h"

namespace fakes {

void QueuedButtonEvents::deliverPending() {
  // A listener may queue or deliver again; what it queues waits for the next delivery.
  std::vector<platform::ButtonChange> now;
  now.swap(queued_);
  for (const auto& change : now)
    for (const auto& [id, listener] : std::map<int, Listener>(listeners_)) listener(change);
}

int QueuedButtonEvents::addListener(Listener listener) {
  listeners_.emplace(nextId_, std::move(listener));
  return nextId_++;
}

}  // namespace fakes
