// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "program_run.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "food/food_file_settings.h"
#include "food/food_record.h"

#ifndef NUTRIMAP_FIXTURE_DIR
#error "NUTRIMAP_FIXTURE_DIR must name the folder of the fixtures"
#endif

namespace nutrimap::testing {

std::string MarkerRecord() {
  return std::string(EndMarker);
}

std::string Record(const std::string& description, const std::string& kcal,
                   const std::string& fibre, const std::string& carbohydrate,
                   const std::string& fat, const std::string& protein) {
  return BuildFoodRecord(description, {kcal, fibre, carbohydrate, fat, protein});
}

// Padding to four digits keeps the names equally long and in number order up to 9999: 7 gives FOOD
// 0007.
std::string NumberedFoodName(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "FOOD %04d", n);
  return name;
}

// The remainder keeps the first value to three digits at most: food 1234 has 234, and food 1000
// has 0.
std::string NumberedFood(int n) {
  return Record(NumberedFoodName(n), std::to_string(n % 1000), "1.5", "12", ".5", "3");
}

std::string NumberedFoodFile(int foods, int extraMarkers) {
  std::string bytes;
  for (int i = 1; i <= foods; ++i) bytes += NumberedFood(i);
  // Counting from 0 up to and including extraMarkers writes one marker even when no extra is asked
  // for; 2 extra give three.
  for (int i = 0; i <= extraMarkers; ++i) bytes += MarkerRecord();
  return bytes;
}

std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(NUTRIMAP_FIXTURE_DIR) + "/" + name, std::ios::binary);
  // Without this a misspelt name would pass for an empty fixture.
  if (!in) throw std::runtime_error("no fixture " + name);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "nutrimap-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so it needs the string's own buffer, and pattern
  // is the real path afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // With an error code the removal reports failure without throwing, as a destructor must not
  // throw.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
  // The stream is a temporary, closed at the end of the statement, so the bytes are written out
  // before the next call reads the file. Earlier content is replaced.
  std::ofstream(path_ / name, std::ios::binary) << bytes;
}

void TempFolder::WriteRecord(const std::string& name, long n, const std::string& text) const {
  std::string record = text.substr(0, kRecordLength);
  record.resize(kRecordLength, ' ');
  // Opening for both reading and writing keeps the other records; for writing alone it would empty
  // the file. It does not create a missing file, and that failure shows at the flush below.
  std::fstream file(path_ / name, std::ios::in | std::ios::out | std::ios::binary);
  // Records count from 1, so record 3 starts after two whole records, at byte 160.
  file.seekp(static_cast<std::streamoff>(n - 1) * static_cast<std::streamoff>(kRecordLength));
  file.write(record.data(), static_cast<std::streamsize>(record.size()));
  if (!file.flush())
    throw std::runtime_error("cannot write record " + std::to_string(n) + " of " + name);
}

std::string TempFolder::Read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void RunProgram(ProgramRun& run, const TempFolder& folder, const std::string& script) {
  RunProgram(run, folder.path(), script);
}

// The two ways out fill the run differently. A program that returns sets result, ended and its
// final screen; one that asks for a key after the last throws, so the screen comes from the
// display and result and ended stay untouched.
void RunProgram(ProgramRun& run, const std::filesystem::path& folder, const std::string& script) {
  run.io.keyboard.Add(script);
  try {
    run.result = RunNutrimap(run.io.platform, folder);
    run.ended = true;
    run.screen = run.result.screen;
  } catch (const ScriptExhausted&) {
    run.screen = run.io.display.last;
  }
}

std::string RecordOf(const std::string& bytes, long n) {
  // A start beyond the end of the bytes makes substr throw, while a cut-off last record comes back
  // short.
  return bytes.substr(static_cast<size_t>(n - 1) * 80, 80);
}

size_t BeepCount(const ProgramRun& run) {
  size_t beeps = 0;
  // A sound of 0 ticks is what counts as a beep; each comparison adds 1 or 0.
  for (const Sound& sound : run.io.speaker.sounds) beeps += sound.ticks == 0;
  return beeps;
}

}  // namespace nutrimap::testing
