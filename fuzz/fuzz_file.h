// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The fuzz targets that read a file: the input written to one temporary file of the run,
// made once and rewritten for every input.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Writes the bytes to the run's file and gives its path.
inline const std::string& FuzzFileWith(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    char name[] = "/tmp/nutrimap-fuzz-XXXXXX";
    ::close(::mkstemp(name));
    return std::string(name);
  }();
  FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  return path;
}
