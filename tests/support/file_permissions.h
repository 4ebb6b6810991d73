#pragma once

// Root may write into any folder whatever its mode. While one of these lives, the
// calling thread (the GUI thread of a test) is held to the permissions of files and
// folders as any user is; for a user that is so already and nothing changes.
class HeldToFilePermissions {
 public:
  HeldToFilePermissions();
  ~HeldToFilePermissions();
  HeldToFilePermissions(const HeldToFilePermissions&) = delete;
  HeldToFilePermissions& operator=(const HeldToFilePermissions&) = delete;

  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
  unsigned effective_[2] = {0, 0};
};
