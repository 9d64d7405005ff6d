// The portion a description ends with, "(1 CUP, 125G)" or "(100G)": its label and the weight
// it carries. Pure: no files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nutrimap {

// The portion at the end of a description: "FLOUR (1 CUP, 125G)" has the food text "FLOUR",
// the label "1 CUP" and the weight 125 g; "(100G)" has no label.
struct Portion {
  std::string food;
  std::string label;
  int64_t grams = 0;  // thousandths of a gram, > 0
};
std::optional<Portion> PortionOf(std::string_view description);

}  // namespace nutrimap
