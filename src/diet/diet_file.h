// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Diet files: the diet kept under its name plus ".DIE" in the program's folder, 84-byte
// records with nothing around them, record n holding slot n - 1. Saving writes 22 records
// (slots 0 to 20 and the blank spare line) and keeps whatever an existing file holds past
// them; loading reads the first 21, a missing record reading as zero bytes. The F6 and F7
// dialogues that save and load them are diet/diet_save_load.h.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_calls.h"

namespace nutrimap {

struct DietState;

constexpr int kDietRecordsWritten = 22;
constexpr int kDietRecordsRead = 21;

std::filesystem::path DietFilePath(const std::filesystem::path& folder, const std::string& name);

// The 22 records a save writes, 1848 bytes.
std::string DietFileBytes(const DietState& diet);

// Replaces the file crash-safely with the diet's records followed by the bytes the old file
// held beyond them, checked as checks say. Throws FileReplaceError; the old file is then as
// it was.
void WriteDietFile(const std::filesystem::path& path, const DietState& diet,
                   const FileCalls& calls = {}, const TargetChecks& checks = {});

// The first 21 records of a regular file, each 84 bytes, zero bytes past its end; nothing
// when it cannot be opened or read, or is no regular file.
std::optional<std::array<std::string, kDietRecordsRead>> ReadDietFile(
    const std::filesystem::path& path);
// The same from a file open for reading.
std::optional<std::array<std::string, kDietRecordsRead>> ReadDietFile(int fd);

// Puts the records in slots 0 to 20: a record that does not sort above four spaces (spaces,
// zero bytes, a control character first) gives a blank line. The spare slot becomes blank.
void PutDietRecords(DietState& diet, const std::array<std::string, kDietRecordsRead>& records);

// The first 21 records of a diet file's bytes, zero bytes past their end.
std::array<std::string, kDietRecordsRead> DietRecordsOf(std::string_view bytes);

// A diet file's bytes into the diet as loading puts them (PutDietRecords).
void PutDietFileBytes(DietState& diet, std::string_view bytes);

}  // namespace nutrimap
