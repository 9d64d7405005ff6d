// The date as both printouts head their pages: " DATE: " and the day, month and year in two
// digits each, "dd-mm-yy", 15 characters.
#pragma once

#include <string>

#include "platform/seams.h"

namespace nutrimap {

std::string DateText(const Date& date);

}  // namespace nutrimap
