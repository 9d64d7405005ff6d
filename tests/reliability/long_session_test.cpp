// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Ten thousand operations in one run: the program's heap in use and its deepest stack are the
// same at the end as after the first hundred. The keyboard stand-in plays a cycle of
// operations without keeping a log, and takes both measures whenever an operation begins, so
// nothing the test itself keeps grows with the run.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "program_run.h"
#include "scripted_platform.h"

namespace nutrimap {
namespace {

using testing::TempFolder;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPlainHeap = false;  // the sanitizer's allocator: mallinfo2 says nothing
#else
constexpr bool kPlainHeap = true;
#endif

struct Measure {
  size_t heapInUse = 0;
  uintptr_t deepestStack = UINTPTR_MAX;  // the lowest address a wait was called at
};

class CycleKeyboard : public Keyboard {
 public:
  CycleKeyboard(std::vector<std::string> prelude, std::vector<std::vector<std::string>> operations,
                long total)
      : prelude_(std::move(prelude)), operations_(std::move(operations)), total_(total) {}

  std::string Wait() override {
    if (preludeTaken_ < prelude_.size()) return prelude_[preludeTaken_++];
    const char here = 0;
    const auto address = reinterpret_cast<uintptr_t>(&here);
    if (firstWait == 0) firstWait = address;
    now_.deepestStack = std::min(now_.deepestStack, address);
    if (key_ == 0) {  // an operation begins
      if (done_ == 100) afterHundred = Measure{HeapInUse(), now_.deepestStack};
      if (done_ == total_) {
        atEnd = Measure{HeapInUse(), now_.deepestStack};
        throw testing::ScriptExhausted{};
      }
    }
    const std::vector<std::string>& operation = operations_[done_ % operations_.size()];
    std::string key = operation[key_];
    if (++key_ == operation.size()) {
      key_ = 0;
      ++done_;
    }
    return key;
  }
  std::optional<std::string> Poll() override { return std::nullopt; }

  long done() const { return done_; }
  uintptr_t firstWait = 0;
  Measure afterHundred;
  Measure atEnd;

 private:
  static size_t HeapInUse() { return mallinfo2().uordblks; }

  std::vector<std::string> prelude_;
  size_t preludeTaken_ = 0;
  std::vector<std::vector<std::string>> operations_;
  long total_;
  long done_ = 0;
  size_t key_ = 0;
  Measure now_;
};

// The scripted speaker and clock keep a log of every sound and pause, which would grow with
// the run; these keep nothing.
class QuietSpeaker : public Speaker {
 public:
  void Beep() override {}
  void Tone(int, double) override {}
};
class QuietClock : public Clock {
 public:
  void SleepSeconds(double) override {}
  uint32_t TimeOfDaySeed() override { return 1; }
  Date Today() override { return {22, 12, 2026}; }
};

std::vector<std::string> Keys(const std::string& script) {
  std::vector<std::string> keys;
  for (const testing::ScriptedKey& key : testing::ParseKeyScript(script)) keys.push_back(key.text);
  return keys;
}

TEST(LongSession, TenThousandOperationsKeepMemoryAndStackAsAfterTheFirstHundred) {
  TempFolder folder;
  folder.Write("NUTRDB", testing::NumberedFoodFile(120));
  // After the colour question, a cycle of ten operations (ten divides a hundred, so both
  // measures are taken at the same point of the cycle): the help page, flips between the
  // screens, a diet line added and deleted, naming and saving the diet, a question answered
  // no, a food added and deleted.
  const std::vector<std::vector<std::string>> operations = {
      Keys("F1 Space Down"),       // the help page and back, then a step down
      Keys("Enter \"2\" Enter"),   // a diet line of the highlighted food
      Keys("F4"),                  // over to the DIETFILE screen
      Keys("F8 \"LUNCH\" Enter"),  // naming the diet
      Keys("F6 Enter"),            // saving it
      Keys("F3 Enter"),            // deleting its last line again
      Keys("F4"),                  // back to the food list
      Keys("F10 N"),               // the exit question answered no
      Keys("F2 \"FOOD 0060 AND A HALF\" Enter \"100\" Enter \"1.5\" Enter \"12\" Enter \".5\" "
           "Enter \"3\" Enter Enter"),              // adding a food
      Keys("F9 \"FOOD 0060 AND\" Enter F3 Enter"),  // and deleting it
  };
  constexpr long kOperations = 10000;
  CycleKeyboard keyboard(Keys("Enter"), operations, kOperations);
  QuietSpeaker speaker;
  QuietClock clock;
  testing::ScriptedPlatform io;
  Platform platform = io.With({.keyboard = &keyboard, .speaker = &speaker, .clock = &clock});
  // Two thousand replacements of the food file: durability is not what this test measures.
  platform.files.fsync = [](int) { return 0; };
  try {
    const RunResult result = RunNutrimap(platform, folder.path());
    FAIL() << "the program ended: " << result.reason;
  } catch (const testing::ScriptExhausted&) {
  }

  ASSERT_EQ(keyboard.done(), kOperations);
  const auto depth = [&](const Measure& m) { return keyboard.firstWait - m.deepestStack; };
  std::printf(
      "after 100 operations: heap in use %zu bytes, deepest wait %ju bytes below the first\n"
      "after %ld operations: heap in use %zu bytes, deepest wait %ju bytes below the first\n",
      keyboard.afterHundred.heapInUse, uintmax_t{depth(keyboard.afterHundred)}, kOperations,
      keyboard.atEnd.heapInUse, uintmax_t{depth(keyboard.atEnd)});
  EXPECT_EQ(keyboard.atEnd.deepestStack, keyboard.afterHundred.deepestStack);
  // The cycle ended where it began: on the food list, nothing left asking.
  EXPECT_NE(io.display.last.RowText(23).find("SELECT FOOD FROM FOODFILE"), std::string::npos);
  // Every food added was deleted again, leaving one spare marker: the same foods as before.
  EXPECT_EQ(folder.Read("NUTRDB"), testing::NumberedFoodFile(120, 1));
  // The diet was saved with its one line each time.
  EXPECT_EQ(folder.Read("LUNCH.DIE").size(), 22u * 84u);
  EXPECT_EQ(folder.Read("LUNCH.DIE").substr(0, 4), "   2");
  if (kPlainHeap) {
    EXPECT_EQ(keyboard.atEnd.heapInUse, keyboard.afterHundred.heapInUse);
  }
}

}  // namespace
}  // namespace nutrimap
