#include "app/run.h"

namespace nutrimap {

RunResult RunNutrimap(Platform&, const std::string&) { return {}; }

}  // namespace nutrimap
