// Any typed text at any width: the result always has exactly the width, and a value that
// is all spaces becomes a single 0 in the last column.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int width = 1 + data[0] % 8;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  nutrimap::NormaliseNumberText(text, width);
  if (static_cast<int>(text.size()) != width) std::abort();
  if (text == std::string(width, ' ')) std::abort();
  return 0;
}
