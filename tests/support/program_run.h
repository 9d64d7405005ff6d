// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Runs the real program on the scripted front end, in a temporary folder holding a food
// file, and keeps what a test needs afterwards: the screen as it stood when the program
// last waited (or ended), the sounds, the sleeps and the food file's bytes.
#pragma once

#include <cerrno>
#include <filesystem>
#include <string>

#include "app/run.h"
#include "platform/file_replacement.h"
#include "scripted_platform.h"

namespace nutrimap::testing {

// A food file of n foods "FOOD 0001" ... in order, with numbers, ended by the marker.
std::string NumberedFoodFile(int foods, int extraMarkers = 0);
// Food n of that file: its description (none begins with another), and its whole record.
std::string NumberedFoodName(int n);
std::string NumberedFood(int n);
// One record: description and the five value texts as they stand in the columns.
std::string Record(const std::string& description, const std::string& kcal = "0",
                   const std::string& fibre = "0", const std::string& carbohydrate = "0",
                   const std::string& fat = "0", const std::string& protein = "0");
std::string MarkerRecord();
std::string ReadFixture(const std::string& name);

// A temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  // Writes the text, cut or padded with spaces to 80 bytes, as record n (from 1) of the
  // file, in place, as another program writing behind the program's back would. The program
  // itself never writes a record in place: its changes replace the whole file.
  void WriteRecord(const std::string& name, long n, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

struct ProgramRun {
  ScriptedPlatform io;
  RunResult result;
  bool ended = false;  // the program ended by itself rather than running out of keys
  Screen screen;       // the last screen shown, or the final one when it ended
};

// Starts the program on the folder's NUTRDB and plays the script until it is used up.
void RunProgram(ProgramRun& run, const TempFolder& folder, const std::string& script);
void RunProgram(ProgramRun& run, const std::filesystem::path& folder, const std::string& script);

// Record n (from 1) of a food file's bytes.
std::string RecordOf(const std::string& bytes, long n);
// The beeps of a run (the alert's, the error tones' aside).
size_t BeepCount(const ProgramRun& run);

// File calls for a replacement in which one call fails with the error, the rest real.
enum class FailingCall { Write, Fsync, Rename };
template <FailingCall call, int error>
FileCalls FailingFileCalls() {
  FileCalls calls;
  if constexpr (call == FailingCall::Write)
    calls.write = [](int, const void*, size_t) -> ssize_t {
      errno = error;
      return -1;
    };
  if constexpr (call == FailingCall::Fsync)
    calls.fsync = [](int) {
      errno = error;
      return -1;
    };
  if constexpr (call == FailingCall::Rename)
    calls.rename = [](int, const char*, int, const char*, unsigned) {
      errno = error;
      return -1;
    };
  return calls;
}

}  // namespace nutrimap::testing
