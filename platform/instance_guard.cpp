#include "platform/instance_guard.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace platform {

namespace {

// The abstract socket namespace has no files to clean up: the kernel frees the name
// when the last descriptor closes, which includes the process being killed.
std::string abstractName(const std::string& name) {
  return "pochi-instance/" + std::to_string(getuid()) + "/" + name;
}

}  // namespace

GuardResult InstanceGuard::acquire(const std::string& name) {
  const std::string key = abstractName(name);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path[0] stays 0, which selects the abstract namespace; a name that does not
  // fit is refused rather than cut, since a cut name could block an unrelated program.
  if (key.size() > sizeof(address.sun_path) - 1) return GuardResult::Failed;
  std::memcpy(address.sun_path + 1, key.data(), key.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + key.size());

  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return GuardResult::Failed;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
    // Deliberately never closed: the name is held until the process ends.
    return GuardResult::Created;
  }
  const int error = errno;
  close(fd);
  return error == EADDRINUSE ? GuardResult::AlreadyExists : GuardResult::Failed;
}

}  // namespace platform
