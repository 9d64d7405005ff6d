// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Replacing a whole file so that its name holds, at every instant and after a crash or a
// kill, either the whole old content or the whole new one. The new bytes are streamed into a
// temporary file beside the target (".NAME.new", one fixed name, so a file left by a killed
// run is simply taken over by the next one), flushed to disk, given the old file's
// permissions and put in place, and the folder is flushed. A target that is a symbolic link
// is replaced where the link points, so the link stays a link.
//
// The target is looked at once: its links are followed to a folder, opened and held as a
// descriptor, and a name in it; the file found there is opened, checked (a regular file with
// one name, none of the files the writer guards, locked by nobody) and locked for the time
// of the writing. Everything after works through the folder's descriptor, and the commit
// makes sure the name still leads to that very file: the new file and the name are
// exchanged in one step, what came out is looked at, and when it is not the file that was
// checked it is put back and the replacement refused. So whatever another program does to
// the name meanwhile, the only file ever replaced is the one that was checked.
// Every writer of a whole file uses this: nutrimap-kit, adding and deleting foods, saving
// diets.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ending_signals.h"
#include "platform/file_calls.h"
#include "platform/write_all.h"
#include "platform/write_target.h"

namespace nutrimap {

// Why a replacement failed, naming the target the user asked for (never the temporary file).
struct FileReplaceError : std::runtime_error {
  enum class Kind {
    Failed,    // a system call failed (error says which way)
    Exists,    // Existing::Refuse, and the target exists
    InTheWay,  // something that is no temporary file of ours bears the temporary name
    Changed,   // the name no longer leads to the file that was checked
    Refused,   // the target is a guarded file or held locked (refusal says which)
  };
  FileReplaceError(const std::string& message, int errorNumber);
  FileReplaceError(const std::string& message, int errorNumber, std::string why,
                   Kind what = Kind::Failed)
      : std::runtime_error(message), error(errorNumber), reason(std::move(why)), kind(what) {}
  // A refusal (Kind::Refused), its message as the error's.
  explicit FileReplaceError(WriteRefusal refused)
      : std::runtime_error(refused.message),
        error(EPERM),
        reason(refused.message),
        kind(Kind::Refused),
        refusal(std::move(refused)) {}
  int error;           // the errno behind it
  std::string reason;  // the cause alone, without the file's name, for a screen's message
  Kind kind = Kind::Failed;
  std::optional<WriteRefusal> refusal;  // for Kind::Refused
};

class FileReplacement {
 public:
  enum class Existing { Replace, Refuse };

  // Starts the replacement of target: follows symbolic links to the file they name, checks
  // and locks that file and opens the temporary file in its folder. A target that is a
  // folder (EISDIR) or no regular file (EINVAL) is refused, and so is a second replacement
  // of a target while one is open (EBUSY); a temporary file a killed run left is taken over,
  // anything else bearing its name is left alone and refused (Kind::InTheWay). A target with
  // more than one name (a hard link) is refused too (EMLINK), here and at the commit: the
  // new file would take one name only, and the names would part without a word. With
  // Existing::Refuse an existing target is refused (Kind::Exists), here and at the commit.
  // Throws FileReplaceError.
  explicit FileReplacement(const std::string& target, Existing existing = Existing::Replace,
                           const FileCalls& calls = {}, TargetChecks checks = {});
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
  // The file that was checked and is being replaced, open for reading (-1 when the target
  // did not exist, or could not be read): a writer keeping part of the old content takes it
  // from here, never from the name.
  int TargetDescriptor() const { return targetFd_; }

 private:
  bool LookAtTarget();
  void CheckTarget();
  void LockTarget();
  void Release();
  void PutNewInPlace();
  void ExchangeWithTarget();
  [[noreturn]] void Changed();
  void OpenTemporary();
  void SkipHole(off_t length);
  void CopyData(int fd, off_t offset, off_t length);
  bool StillNamed(int fd) const;
  void CheckKind(const struct stat& info) const;
  void CheckReplaceable(const struct stat& info) const;
  void CheckUsable();
  void Flush();
  [[noreturn]] void Fail(int errorNumber) const;
  // The temporary file, this one, is held by another writer of the same target (EBUSY).
  [[noreturn]] void Busy(const FileIdentity& temporary) const;
  // Fails and keeps failing: nothing written after a failure is ever committed.
  [[noreturn]] void FailFor(int errorNumber);
  void Commit(bool keepLock);

  // First made and last gone: a terminating signal meanwhile waits until the new file is in
  // place or the temporary file is gone.
  EndingSignalsHeld held_;
  std::string target_;     // as the caller named it, for messages
  std::string resolved_;   // the file that is replaced, as a path
  std::string folder_;     // its folder's path
  std::string name_;       // its name in folderFd_
  std::string temporary_;  // the temporary file's name in folderFd_
  Existing existing_;
  FileCalls calls_;
  TargetChecks checks_;
  int folderFd_ = -1;
  int targetFd_ = -1;       // the checked file, when the target existed
  bool hadTarget_ = false;  // the target existed when it was checked
  FileIdentity checked_{};  // the checked file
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
