// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "ui/screen_helpers.h"

#include <string>

#include "ui/console.h"

namespace nutrimap {
namespace {

// Draws and blanks rows near the foot of the screen, where blanking writes spaces in the normal
// pair and leaves that pair set for the next writer.
void ClearRow(Console& console, int row, int width) {
  console.UseNormal();
  console.WriteAt(row, 1, std::string(width, ' '));
}

}  // namespace

void DrawKeyBar(Console& console, const KeyBarLabels& labels) {
  console.screen.Locate(25, 1);
  for (size_t k = 0; k < labels.size(); ++k) {
    console.UseReverse();
    // The tenth key shows 0, since 10 % 10 is 0.
    console.screen.Write(std::string(1, static_cast<char>('0' + (k + 1) % 10)));
    console.UseKeyLabel();
    console.screen.Write(labels[k]);
  }
  console.screen.Locate(1, 1);
}

void KeepKeyCell(Console& console, int k) {
  console.UseNormal();
  console.WriteAt(25, 1, std::string(8 * k - 8, ' '));
  // For k = 3, columns 1 to 16 and 25 to 79 go blank; for k = 10 the start would be 81, so nothing
  // follows.
  if (8 * k + 1 <= 79) console.WriteAt(25, 8 * k + 1, std::string(79 - 8 * k, ' '));
}

void ClearRow22(Console& console) {
  ClearRow(console, 22, 80);
}
void ClearRow23(Console& console) {
  ClearRow(console, 23, 80);
}
void ClearRow24(Console& console) {
  ClearRow(console, 24, 79);
}

}  // namespace nutrimap
