// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "folder_snapshot.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace nutrimap::testing {

namespace fs = std::filesystem;

namespace {

// Walks one folder and calls itself for each folder inside it. The root stays the same all the way
// down, so keys keep the full path below it. Because lstat looks at a link itself, a link to "."
// is stored as a link and never entered, and the walk cannot loop.
void Add(FolderSnapshot& snapshot, const fs::path& root, const fs::path& folder) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    struct stat status {};
    if (::lstat(entry.path().c_str(), &status) != 0) continue;
    FileState state;
    state.mode = status.st_mode & 07777;
    // A folder's own size depends on the file system and on entries that have come and gone, so it
    // is held at 0.
    state.size = S_ISDIR(status.st_mode) ? 0 : static_cast<uintmax_t>(status.st_size);
    if (S_ISLNK(status.st_mode)) {
      state.kind = "link";
      state.target = fs::read_symlink(entry.path()).string();
      state.mode = 0;  // links have no mode of their own
    } else if (S_ISDIR(status.st_mode)) {
      state.kind = "folder";
    } else if (S_ISREG(status.st_mode)) {
      state.kind = "file";
      // Only regular files are opened: opening a pipe to read would block until something wrote to
      // it.
      std::ifstream in(entry.path(), std::ios::binary);
      state.bytes.assign(std::istreambuf_iterator<char>(in), {});
    } else {
      state.kind = S_ISFIFO(status.st_mode) ? "pipe" : "other";
    }
    snapshot[entry.path().lexically_relative(root).string()] = state;
    if (S_ISDIR(status.st_mode)) Add(snapshot, root, entry.path());
  }
}

}  // namespace

FolderSnapshot Snapshot(const fs::path& folder) {
  FolderSnapshot snapshot;
  Add(snapshot, folder, folder);
  return snapshot;
}

FileState FileWith(const std::string& bytes, mode_t mode) {
  return {.kind = "file", .size = bytes.size(), .mode = mode, .target = {}, .bytes = bytes};
}

mode_t NewFileMode() {
  // The mask can be read only by setting it, so it is cleared and put straight back. A mask of 022
  // gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::ostream& operator<<(std::ostream& out, const FileState& state) {
  out << state.kind << " mode " << std::oct << state.mode << std::dec << " size " << state.size;
  if (!state.target.empty()) out << " -> " << state.target;
  if (!state.bytes.empty()) {
    // Enough of the bytes to tell two files apart in a failure message.
    out << " \"";
    // Where char is signed, bytes from 128 up are negative, fail the first test and print as a
    // dot.
    for (const char c : state.bytes.substr(0, 96)) out << (c >= ' ' && c < 127 ? c : '.');
    out << (state.bytes.size() > 96 ? "...\"" : "\"");
  }
  return out;
}

}  // namespace nutrimap::testing
