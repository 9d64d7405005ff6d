// Any bytes as a goals file: the reader either names a line (from 1) and its reason, or
// gives five targets above 0.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "diet/diet_report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view csv(reinterpret_cast<const char*>(data), size);
  const nutrimap::GoalsRead read = nutrimap::ReadGoals(csv);
  if (read.problem) {
    if (read.problem->line < 1 || read.problem->reason.empty()) std::abort();
    return 0;
  }
  for (int64_t target : read.goals)
    if (target <= 0) std::abort();
  return 0;
}
