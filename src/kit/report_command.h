// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// `nutrimap-kit report`: a report of one diet file or several (a week, the meals of a day)
// against daily goals, as text, csv or one html page. This reads the arguments, the diet
// files and the goals file and puts the chosen layout where it was asked for; the numbers
// are diet_report's, the layouts report_layout's.
#pragma once

#include "kit/command.h"

namespace nutrimap::kit {

extern const Command kReport;

}  // namespace nutrimap::kit
