// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// One program per folder and one per food file, whatever names lead to them. The locks are
// flock locks on a descriptor of the folder itself and of the food file itself, never on
// files beside them: nothing is created for a lock, so no save can replace a lock file, a
// refused start leaves the folder as it was, and a folder nobody may write in is locked all
// the same. Symbolic links, hard links, another folder or a bind mount all lead to the one
// inode, and so to the one lock; the kernel drops it however the program ends.
#pragma once

#include <string>

namespace nutrimap {

// The lock on the folder the program works in, taken before anything else.
class InstanceLock {
 public:
  enum class State {
    Held,      // this program holds the lock
    Taken,     // another program holds it
    Unusable,  // the folder cannot be opened or locked
  };

  // Takes the lock on the named folder; State() tells whether it did.
  explicit InstanceLock(const std::string& folder);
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

// Opens path with the open flags given (O_CLOEXEC is added) and takes the exclusive lock on
// the file it opened, without waiting. The lock counts only while the name still leads to
// the locked file: when another program put a new file under the name in between, that one
// is opened and locked in its turn. Returns the locked descriptor, or -1 with errno set
// (EWOULDBLOCK: another descriptor holds the lock, in this program or another).
int OpenLockedFile(const std::string& path, int flags);

}  // namespace nutrimap
