#include "platform/evdev_node.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <ctime>
#include <utility>

namespace platform {

std::optional<TimedNode> TimedNode::open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  KeyBits keys{};
  int clock = CLOCK_MONOTONIC;
  if (ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keys), keys.data()) < 0 ||
      ioctl(fd, EVIOCSCLOCKID, &clock) < 0) {
    ::close(fd);
    return std::nullopt;
  }
  return TimedNode(fd, keys);
}

TimedNode::~TimedNode() {
  if (fd_ >= 0) ::close(fd_);
}

TimedNode::TimedNode(TimedNode&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), keys_(other.keys_) {}

TimedNode& TimedNode::operator=(TimedNode&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    keys_ = other.keys_;
  }
  return *this;
}

std::optional<KeyBits> TimedNode::held() const {
  KeyBits held{};
  if (ioctl(fd_, EVIOCGKEY(sizeof held), held.data()) < 0) return std::nullopt;
  return held;
}

}  // namespace platform
