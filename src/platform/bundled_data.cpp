// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "platform/bundled_data.h"

#include <system_error>

#ifndef NUTRIMAP_DATA_FOLDER
#error "NUTRIMAP_DATA_FOLDER must give the configured prefix's data folder"
#endif

namespace nutrimap {

// Finds a data file by name, trying folders worked out from where the running program lies and
// then the one set at build time. BundledFile works the list out afresh at each call, and the
// first folder with a regular file of that name wins.
std::filesystem::path RunningProgram() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self;
}

std::vector<std::filesystem::path> BundledDataFolders(const std::filesystem::path& program) {
  std::vector<std::filesystem::path> folders;
  if (!program.empty()) {
    const std::filesystem::path bin = program.parent_path();
    // Only the path's text is tidied, without looking at the disk: /opt/n/bin gives
    // /opt/n/share/nutrimap.
    folders.push_back((bin / ".." / "share" / "nutrimap").lexically_normal());
    folders.push_back(bin / "data");
    folders.push_back((bin / ".." / "data").lexically_normal());
  }
  folders.emplace_back(NUTRIMAP_DATA_FOLDER);
  return folders;
}

std::optional<std::filesystem::path> FindBundledFile(
    std::string_view name, const std::vector<std::filesystem::path>& folders) {
  for (const std::filesystem::path& folder : folders) {
    // With an error code a missing folder does not throw; the search moves on.
    std::error_code error;
    const std::filesystem::path file = folder / name;
    if (std::filesystem::is_regular_file(file, error)) return file;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> BundledFile(std::string_view name) {
  return FindBundledFile(name, BundledDataFolders(RunningProgram()));
}

}  // namespace nutrimap
