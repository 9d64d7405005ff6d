#include "diet/diet_screen.h"

#include "ui/screen_helpers.h"

namespace nutrimap {
namespace {

constexpr KeyBarLabels kDietKeyBar = {"HELP   ", "DIR    ", "DELFOOD", "FOODFIL", "PRINT  ",
                                      "SAVEFIL", "LOADFIL", "NAME   ", "NEWDIET", "EXIT  "};

}  // namespace

void DrawDietKeyBar(Console& console) {
  ClearRow23(console);
  DrawKeyBar(console, kDietKeyBar);
}

}  // namespace nutrimap
