// Refuses a second copy of the program in the same folder: both would move records of the
// same food file under each other's feet. The lock is a file of its own (never replaced nor
// deleted), opened without following a symbolic link, so a link planted in its place
// cannot make the program create or lock a file elsewhere.
#pragma once

#include <string>

namespace nutrimap {

class InstanceLock {
 public:
  enum class State {
    Held,      // this program holds the lock
    Taken,     // another copy holds it
    Linked,    // the lock file is a symbolic link: it is not followed
    NotAFile,  // something else than a regular file has the lock file's name
    Unusable,  // the lock file cannot be made or opened here
  };

  // Takes the lock on the named file; State() tells whether it did.
  explicit InstanceLock(const std::string& path);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  bool Held() const { return state_ == State::Held; }
  State state() const { return state_; }
  // Why the lock was not taken, for the user; empty when it is held.
  const std::string& Refusal() const { return refusal_; }

 private:
  int fd_ = -1;
  State state_ = State::Unusable;
  std::string refusal_;
};

}  // namespace nutrimap
