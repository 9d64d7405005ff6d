#include "food/food_change_failure.h"

#include <cstring>

#include "food/food_record.h"
#include "platform/file_replacement.h"
#include "ui/console.h"
#include "ui/messages.h"
#include "ui/screen_helpers.h"

namespace nutrimap {

std::string ChangeFailureText(std::string_view notDone, const std::exception& failure) {
  const auto* replace = dynamic_cast<const FileReplaceError*>(&failure);
  const std::string cause =
      InCapitals(replace != nullptr ? std::strerror(replace->error) : "IT COULD NOT BE READ");
  std::string text = std::string(notDone) + ", THE FOODFILE IS UNCHANGED: " + cause;
  if (text.size() > 79) text.resize(79);
  return text;
}

void ReportChangeFailure(Console& console, std::string_view notDone,
                         const std::exception& failure) {
  ClearRow24(console);
  console.UsePrompt();
  console.WriteAt(24, 1, ChangeFailureText(notDone, failure));
  Alert(console);
}

}  // namespace nutrimap
