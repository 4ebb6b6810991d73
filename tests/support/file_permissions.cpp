#include "tests/support/file_permissions.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

__user_cap_header_struct header() { return {_LINUX_CAPABILITY_VERSION_3, 0}; }

bool getCapabilities(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct h = header();
  return syscall(SYS_capget, &h, data) == 0;
}

bool setCapabilities(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct h = header();
  return syscall(SYS_capset, &h, data) == 0;
}

constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

}  // namespace

// Capabilities belong to each thread: only the effective set of this one is lowered,
// and the permitted set lets the destructor raise it again.
HeldToFilePermissions::HeldToFilePermissions() {
  __user_cap_data_struct data[2];
  if (!getCapabilities(data)) return;
  effective_[0] = data[0].effective;
  effective_[1] = data[1].effective;
  data[0].effective &= ~kOverrides;
  ok_ = setCapabilities(data);
}

HeldToFilePermissions::~HeldToFilePermissions() {
  if (!ok_) return;
  __user_cap_data_struct data[2];
  if (!getCapabilities(data)) return;
  data[0].effective = effective_[0];
  data[1].effective = effective_[1];
  setCapabilities(data);
}
