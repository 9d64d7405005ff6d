// Refuses a second copy of the program in the same folder: both would move records of the
// same food file under each other's feet.
#pragma once

#include <string>

namespace nutrimap {

class InstanceLock {
 public:
  // Takes the lock on the named file in the current folder; Held() tells whether it did.
  explicit InstanceLock(const std::string& path);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  bool Held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace nutrimap
