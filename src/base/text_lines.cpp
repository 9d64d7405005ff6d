// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "base/text_lines.h"

namespace nutrimap {

// Splits a text into lines and a line into fields as views of the caller's characters, which must
// outlive the pieces.
void ForEachLine(std::string_view text, const std::function<void(std::string_view, int)>& each) {
  int line = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view row = text.substr(start, end - start);
    // Steps past the line feed; a text ending in one yields no extra empty line.
    start = end + 1;
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    each(row, ++line);
  }
}

std::vector<std::string_view> SplitAt(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t at = line.find(separator, start);
    // Adjacent or trailing separators give empty fields: "a,,b," at commas yields four.
    fields.push_back(line.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return fields;
}

}  // namespace nutrimap
