// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Replacing a whole file so that its name holds, at every instant and after a crash or a
// kill, either the whole old content or the whole new one. The new bytes are streamed into a
// temporary file beside the target (".NAME.new", one fixed name, so a file left by a killed
// run is simply taken over by the next one), flushed to disk, given the old file's
// permissions, renamed over the target, and the folder is flushed. A target that is a
// symbolic link is replaced where the link points, so the link stays a link.
// Every writer of a whole file uses this: nutrimap-kit, adding and deleting foods, saving
// diets.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/write_all.h"

namespace nutrimap {

// Why a replacement failed, naming the target the user asked for (never the temporary file).
struct FileReplaceError : std::runtime_error {
  FileReplaceError(const std::string& message, int errorNumber);
  FileReplaceError(const std::string& message, int errorNumber, std::string why)
      : std::runtime_error(message), error(errorNumber), reason(std::move(why)) {}
  int error;           // the errno behind it
  std::string reason;  // the cause alone, without the file's name, for a screen's message
};

// The system calls a replacement makes, as a seam: tests put a full disk, a failing flush
// or a file system that refuses links or rename flags in their place.
struct FileCalls {
  WriteCall write = nullptr;  // nullptr: the real write
  int (*fsync)(int fd) = nullptr;
  // rename with renameat2's flags (0 or RENAME_NOREPLACE).
  int (*rename)(const char* from, const char* to, unsigned flags) = nullptr;
  int (*link)(const char* from, const char* to) = nullptr;
};

class FileReplacement {
 public:
  enum class Existing { Replace, Refuse };

  // Starts the replacement of target: follows symbolic links to the file they name and
  // opens the temporary file in that file's folder. A target that is a folder (EISDIR) or
  // no regular file (EINVAL) is refused, and so is a second replacement of a target while
  // one is open (EBUSY); a temporary file a killed run left is taken over. A target with
  // more than one name (a hard link) is refused too (EMLINK), here and at the commit: the
  // new file would take one name only, and the names would part without a word. With
  // Existing::Refuse the commit fails when the target exists by then. Throws
  // FileReplaceError.
  explicit FileReplacement(const std::string& target, Existing existing = Existing::Replace,
                           const FileCalls& calls = {});
  // Removes the temporary file unless the replacement was committed.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Appends bytes to the new content (buffered). Throws FileReplaceError.
  void Write(std::string_view bytes);
  // Appends `length` bytes read from fd at offset, through the same buffer; a hole of fd
  // stays a hole. A range past fd's end, or a read that ends early, is an error. Throws
  // FileReplaceError.
  void CopyFrom(int fd, off_t offset, off_t length);
  // Puts the new content in place. Throws FileReplaceError; the target is then unchanged,
  // and after any failure of Write, CopyFrom or Commit every later Commit fails too.
  void Commit();
  // Commit, but the new file keeps the exclusive lock it was written under, on the
  // descriptor ReleaseDescriptor hands over: a file that holds a program's lock has it from
  // the instant its name appears.
  void CommitLocked();

  // After Commit: the open descriptor (read and write) of the file now at the target, handed
  // to the caller, who closes it. -1 before Commit or once taken.
  int ReleaseDescriptor();

  // The file that is being replaced, after links were followed.
  const std::string& ResolvedTarget() const { return resolved_; }

 private:
  void OpenTemporary();
  void SkipHole(off_t length);
  void CopyData(int fd, off_t offset, off_t length);
  bool StillNamed(int fd) const;
  void CheckReplaceable(const struct stat& info) const;
  void CheckUsable();
  void Flush();
  [[noreturn]] void Fail(int errorNumber) const;
  // Fails and keeps failing: nothing written after a failure is ever committed.
  [[noreturn]] void FailFor(int errorNumber);
  void Commit(bool keepLock);

  std::string target_;    // as the caller named it, for messages
  std::string resolved_;  // the file that is replaced
  std::string temporary_;
  std::string folder_;
  Existing existing_;
  FileCalls calls_;
  int fd_ = -1;
  bool committed_ = false;
  int failed_ = 0;  // the errno of the first failure, once there was one
  std::string buffer_;
};

// The file a path names after following symbolic links (relative links count from the
// link's own folder); the path itself when it is no link or does not exist. A link chain
// that loops or is too long throws FileReplaceError (ELOOP).
std::string ResolveLinks(const std::string& path);

// The folder part of a path: "." for a bare name, "/" for a name in the root.
std::string FolderOf(const std::string& path);

// Whether a replacement of target could make its new file: this process may create files in
// the folder of the file the links lead to. False with errno set when it may not (EACCES, or
// EROFS on a read-only mount) or the folder cannot be reached.
bool FolderTakesNewFile(const std::string& target);

}  // namespace nutrimap
