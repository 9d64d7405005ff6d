// Any bytes as a food file: opening either refuses it or finds a marker-ended file whose
// every record reads back at 80 bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "food/food_file.h"
#include "food/food_file_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    char name[] = "/tmp/nutrimap-fuzz-XXXXXX";
    const int fd = ::mkstemp(name);
    ::close(fd);
    return std::string(name);
  }();
  FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(data, 1, size, out);
  std::fclose(out);

  nutrimap::FoodFile file;
  try {
    file.Open(path);
  } catch (const nutrimap::FoodFileError&) {
    return 0;
  }
  if (file.EndMarkerRecord < 2 || file.ReadFoodRecord(file.EndMarkerRecord) != nutrimap::EndMarker)
    std::abort();
  for (long n = 1; n <= file.RecordCount() + 1; ++n)
    if (file.ReadFoodRecord(n).size() != 80) std::abort();
  return 0;
}
