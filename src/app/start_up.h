// From the program's start to its first FOODFILE screen: the title screen twice, the
// program-wide set-up, the food file's opening and the colour question.
#pragma once

#include <string>

namespace nutrimap {

struct Program;

// Ends the program through the food file's failure path when the food file cannot be used.
void StartUp(Program& program, const std::string& foodFilePath);

}  // namespace nutrimap
