#pragma once

#include <QSocketNotifier>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "platform/button_events.h"
#include "platform/single_producer_queue.h"

namespace platform {

// The controller's button changes with the kernel's times, read from the event node the
// controller reads through SDL. A thread of its own waits on the node, so a change is
// timed when the input core received it, whatever the GUI thread is doing; it hands each
// change over through a ring without locks and wakes the event loop to deliver it. The
// engine's reads share nothing with it.
class EvdevButtonEvents final : public ButtonEvents {
 public:
  EvdevButtonEvents();
  ~EvdevButtonEvents() override;
  EvdevButtonEvents(const EvdevButtonEvents&) = delete;
  EvdevButtonEvents& operator=(const EvdevButtonEvents&) = delete;

  // GUI thread: the controller now reads the device at this node, or none (empty). The
  // node is opened on the reader thread, so deviceTimed() turns true a moment later.
  void follow(const std::string& node);

  void deliverPending() override;
  int addListener(Listener listener) override;
  void removeListener(int id) override { listeners_.erase(id); }
  bool deviceTimed() const override;

  // Enough for minutes of presses while the GUI thread is held.
  static constexpr std::size_t kQueueCapacity = 4096;
  using Queue = SingleProducerQueue<ButtonChange, kQueueCapacity>;

 private:
  struct Handover;
  void startReader();
  void readDevice();

  std::unique_ptr<Queue> queue_;
  // Written by the reader thread after changes were queued; read by the notifier.
  int guiWake_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  // Written here to tell the reader thread a new node or the end.
  int readerWake_ = -1;
  std::atomic<Handover*> handover_{nullptr};
  std::atomic<bool> ending_{false};
  // Each follow() counts; the reader thread publishes the count of the node it has open
  // (0 for none), so a stale node never passes for the current one.
  std::uint64_t followed_ = 0;
  bool followedNode_ = false;
  std::atomic<std::uint64_t> open_{0};
  std::atomic<std::uint64_t> lost_{0};  // changes the full ring turned away
  std::uint64_t lostReported_ = 0;
  std::map<int, Listener> listeners_;
  int nextListener_ = 1;
  bool delivering_ = false;
  std::thread reader_;
};

}  // namespace platform
