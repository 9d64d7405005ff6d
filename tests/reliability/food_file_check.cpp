// Opens a food file as the program does at start-up: status 0 when it opens, 1 with the
// reason on stderr when it is refused. For the scripts that check files after a fault.
#include <cstdio>

#include "food/food_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOODFILE\n", argv[0]);
    return 2;
  }
  nutrimap::FoodFile file;
  try {
    file.Open(argv[1]);
  } catch (const nutrimap::FoodFileError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
