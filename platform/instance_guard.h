#pragma once

#include <string>

namespace platform {

enum class GuardResult { Created, AlreadyExists, Failed };

// A name held for the life of the process and released by the kernel when it ends,
// even on a crash or kill -9: the single-instance guard.
class InstanceGuard {
 public:
  // Takes the name for this user; AlreadyExists when another process holds it.
  static GuardResult acquire(const std::string& name);
};

}  // namespace platform
