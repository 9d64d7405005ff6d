// Whether two names, or two open files, are one file: the same device and inode, whatever
// links or folders lead there. The one such test of the program, for the writers that must
// not land on the food file and for the food file's check that it is still the named one.
#pragma once

#include <sys/stat.h>

#include <string>

namespace nutrimap {

// The same file by what stat or fstat gave for each.
inline bool SameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Whether both paths lead, through whatever links, to one file that exists.
bool SameFile(const std::string& one, const std::string& other);

// Whether the path leads, through whatever links, to the file open at fd.
bool NamesFile(const std::string& path, int fd);

}  // namespace nutrimap
