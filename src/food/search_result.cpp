// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/search_result.h"

#include <algorithm>
#include <cstring>

namespace nutrimap {
namespace {

// The key against the first key-length characters of a record, as unsigned bytes.
int CompareProbe(std::string_view key, const std::string& record) {
  return std::memcmp(key.data(), record.data(), key.size());
}

}  // namespace

long SearchResult(std::string_view key, long endMarkerRecord, const RecordReader& read) {
  const long lastFood = endMarkerRecord - 1;
  if (key.empty() || lastFood < 1) return 1;
  // The first food whose probe is not below the key lies in [low, high]; high = the marker
  // stands for "none", every food being smaller.
  long low = 1;
  long high = endMarkerRecord;
  while (low < high) {
    const long middle = low + (high - low) / 2;
    if (CompareProbe(key, read(middle)) > 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return std::min(low, lastFood);
}

}  // namespace nutrimap
