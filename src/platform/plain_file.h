// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Reading a file that must be a plain file: a folder, a named pipe, a device or a socket is
// refused before it is opened, since opening a named pipe for reading waits for a writer
// that may never come, and reading a device may never end. The reasons are worded for the
// user after the file's name: "Is a directory", "a named pipe, not a plain file".
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace nutrimap {

// The reason given for an empty name ("-o ''"), by readers and writers alike; the system
// would take it for no file at all or, for a writer, for the current folder.
inline constexpr const char* kEmptyName = "an empty name, which names no file";

// Why path (links followed) is no plain file to read, or the reason it cannot be looked at
// (strerror: "No such file or directory"); nothing for a plain file.
std::optional<std::string> NotPlainFile(const std::string& path);
// The same for the file stat or fstat described; one wording for readers and writers.
std::optional<std::string> NotPlainFile(const struct stat& info);

// Opens path for reading (close-on-exec), refusing what NotPlainFile refuses before the open
// and once more on the descriptor, in case the name was changed in between. The descriptor,
// or -1 with the reason set.
int OpenPlainFile(const std::string& path, std::string& reason);

}  // namespace nutrimap
