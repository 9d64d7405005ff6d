// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// From the program's start to its first FOODFILE screen: the title screen twice, the
// program-wide set-up, the food file's opening and the colour question.
#pragma once

namespace nutrimap {

struct Program;

// Opens NUTRDB in the program's folder; ends the program through the food file's failure
// path when that file cannot be used.
void StartUp(Program& program);

}  // namespace nutrimap
