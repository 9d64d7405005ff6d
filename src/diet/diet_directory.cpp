// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "diet/diet_directory.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "base/cp437.h"

namespace nutrimap {
namespace {

constexpr size_t kCell = 16;
constexpr size_t kCellsPerRow = 5;
constexpr size_t kRowWidth = kCellsPerRow * kCell;  // 80 columns

std::string Cut(std::string text) {
  if (text.size() > kRowWidth) text.resize(kRowWidth);
  return text;
}

struct NameRow {
  std::string text;
  size_t files = 0;
};

// Names flowed into cells, a row holding five; a longer name spans the cells it needs.
std::vector<NameRow> NameRows(const std::vector<DietFileEntry>& files) {
  std::vector<NameRow> rows;
  NameRow row;
  for (const DietFileEntry& file : files) {
    const std::string name = Cut(Utf8ToCp437(file.name));
    const size_t width = std::min(kRowWidth, (name.size() / kCell + 1) * kCell);
    if (row.files > 0 && row.text.size() + width > kRowWidth) {
      rows.push_back(row);
      row = {};
    }
    row.text += name;
    row.text.resize(row.text.size() + width - name.size(), ' ');
    ++row.files;
  }
  if (row.files > 0) rows.push_back(row);
  for (NameRow& r : rows) r.text = Cut(r.text);
  return rows;
}

std::string CountLine(size_t files, uintmax_t bytes) {
  char line[96];
  std::snprintf(line, sizeof line, "%9zu file(s)%15ju bytes", files, bytes);
  return line;
}

}  // namespace

std::vector<std::string> DietDirectoryRows(std::string_view folderName,
                                           std::vector<DietFileEntry> files, int maxRows) {
  std::sort(files.begin(), files.end(),
            [](const DietFileEntry& a, const DietFileEntry& b) { return a.name < b.name; });
  std::vector<std::string> rows = {Cut(" Directory of " + Utf8ToCp437(folderName)), ""};
  if (files.empty()) {
    rows.push_back("File not found");
    return rows;
  }
  const std::vector<NameRow> names = NameRows(files);
  uintmax_t total = 0;
  for (const DietFileEntry& file : files) total += file.bytes;
  // The folder line, the blank line and the count line stay; names take what is left, less
  // one row for the line that tells how many more there are when they do not all fit.
  const size_t room = maxRows > 3 ? static_cast<size_t>(maxRows) - 3 : 0;
  const bool allFit = names.size() <= room;
  const size_t shownRows = allFit ? names.size() : (room > 0 ? room - 1 : 0);
  size_t shownFiles = 0;
  for (size_t r = 0; r < shownRows; ++r) {
    rows.push_back(names[r].text);
    shownFiles += names[r].files;
  }
  rows.push_back(CountLine(files.size(), total));
  if (!allFit) {
    char more[64];
    std::snprintf(more, sizeof more, "%9zu more file(s) not shown", files.size() - shownFiles);
    rows.push_back(more);
  }
  return rows;
}

std::vector<DietFileEntry> ReadDietFolder(const std::filesystem::path& folder) {
  std::vector<DietFileEntry> files;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".DIE") != 0) continue;
    std::error_code ignored;
    if (!it->is_regular_file(ignored)) continue;
    const uintmax_t bytes = it->file_size(ignored);
    files.push_back({name, ignored ? 0 : bytes});
  }
  return files;
}

}  // namespace nutrimap
