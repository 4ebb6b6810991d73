/*
 * Reads button changes on a reader thread and delivers them on the GUI thread: follow() passes a
 * node through an atomic pointer and one eventfd, and the reader queues changes in a ring and
 * wakes a notifier through another eventfd.
 */
#include "platform/evdev_button_events.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <QLoggingCategory>
#include <array>
#include <cerrno>
#include <optional>
#include <vector>

#include "platform/evdev_frames.h"
#include "platform/evdev_node.h"

namespace platform {

namespace {

// Says which node the changes come from, or that they do not; at debug level each change.
Q_LOGGING_CATEGORY(buttonsLog, "buttons")

void signal(int eventFd) {
  // Adds 1 to the eventfd's counter, which makes it readable to whoever polls it.
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = write(eventFd, &one, sizeof one);
}

// Reads the counter back to zero so poll stops reporting it; being non-blocking, it returns at
// once when empty.
void drain(int eventFd) {
  std::uint64_t count = 0;
  [[maybe_unused]] const auto got = ::read(eventFd, &count, sizeof count);
}

}  // namespace

struct EvdevButtonEvents::Handover {
  std::string node;
  std::uint64_t followed;
};

EvdevButtonEvents::EvdevButtonEvents() = default;

EvdevButtonEvents::~EvdevButtonEvents() {
  if (reader_.joinable()) {
    // ending_ is set before the wake, so the reader sees it once its poll returns.
    ending_.store(true);
    signal(readerWake_);
    reader_.join();
  }
  delete handover_.exchange(nullptr);
  // The notifier goes before guiWake_ is closed, as it watches that descriptor.
  notifier_.reset();
  if (guiWake_ >= 0) close(guiWake_);
  if (readerWake_ >= 0) close(readerWake_);
}

void EvdevButtonEvents::follow(const std::string& node) {
  ++followed_;
  followedNode_ = !node.empty();
  if (!followedNode_) qCInfo(buttonsLog, "read times (no event node)");
  if (!reader_.joinable()) {
    if (!followedNode_) return;
    startReader();
  }
  // An earlier handover the reader has not taken yet is replaced and freed.
  delete handover_.exchange(new Handover{node, followed_});
  signal(readerWake_);
}

bool EvdevButtonEvents::deviceTimed() const { return followedNode_ && open_.load() == followed_; }

int EvdevButtonEvents::addListener(Listener listener) {
  listeners_.emplace(nextListener_, std::move(listener));
  return nextListener_++;
}

void EvdevButtonEvents::deliverPending() {
  // A listener that asks again gets nothing new: the changes keep their order for all.
  if (delivering_ || !queue_) return;
  delivering_ = true;
  struct Done {
    bool& delivering;
    ~Done() { delivering = false; }
  } done{delivering_};
  // lost_ only grows; 7 lost with 4 already reported warns of 3.
  if (const auto lost = lost_.load(); lost != lostReported_) {
    qCWarning(buttonsLog, "%llu changes lost while the program was busy",
              static_cast<unsigned long long>(lost - lostReported_));
    lostReported_ = lost;
  }
  ButtonChange change;
  while (queue_->pop(change)) {
    qCDebug(buttonsLog, "button %d %s %lld", change.button + 1, change.down ? "down" : "up",
            static_cast<long long>(change.atUs));
    // Each change goes to a copy of the listeners, so one added or removed meanwhile counts from
    // the next change.
    for (const auto& [id, listener] : std::map<int, Listener>(listeners_)) listener(change);
  }
}

void EvdevButtonEvents::startReader() {
  queue_ = std::make_unique<Queue>();
  guiWake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  readerWake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  notifier_ = std::make_unique<QSocketNotifier>(guiWake_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    drain(guiWake_);
    deliverPending();
  });
  reader_ = std::thread([this] { readDevice(); });
}

// The reader thread.
void EvdevButtonEvents::readDevice() {
  std::optional<TimedNode> node;
  std::optional<EvdevFrames> frames;
  std::vector<ButtonChange> changes;
  std::array<input_event, 64> events;
  // Called only from frames, which exist only while node is open.
  const auto heldNow = [&node] { return node->held(); };
  const auto drop = [&] {
    frames.reset();
    node.reset();
    open_.store(0);
  };
  while (!ending_.load()) {
    // poll ignores a negative descriptor, so with no node only the wake is waited on.
    std::array<pollfd, 2> waits{{{readerWake_, POLLIN, 0}, {node ? node->fd() : -1, POLLIN, 0}}};
    if (poll(waits.data(), waits.size(), -1) < 0) continue;  // EINTR
    if (waits[0].revents) {
      drain(readerWake_);
      if (const std::unique_ptr<Handover> handover{handover_.exchange(nullptr)}) {
        drop();
        if (handover->node.empty()) continue;
        node = TimedNode::open(handover->node);
        if (node) {
          frames.emplace(EvdevButtonMap(node->keys()), node->held().value_or(KeyBits{}));
          // Published only after frames are ready, with the count of the follow() that asked for
          // this node.
          open_.store(handover->followed);
        }
        qCInfo(buttonsLog, node ? "device times from %s" : "read times (%s gives none)",
               handover->node.c_str());
      }
      continue;
    }
    if (!node || !waits[1].revents) continue;
    const ssize_t got = ::read(node->fd(), events.data(), sizeof events);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (got <= 0) {
      // Unplugged: the controller follows on its next read and hands the next node over.
      drop();
      continue;
    }
    changes.clear();
    // Only whole events count: 72 bytes of 24-byte events give 3.
    for (std::size_t i = 0; i < std::size_t(got) / sizeof(input_event); ++i)
      frames->take(events[i], changes, heldNow);
    for (const ButtonChange& change : changes)
      if (!queue_->push(change)) lost_.fetch_add(1);
    // One wake per read; the GUI side drains the counter, so several wakes still make one
    // delivery.
    if (!changes.empty()) signal(guiWake_);
  }
}

}  // namespace platform
