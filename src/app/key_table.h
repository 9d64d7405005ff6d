// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The shape of a selection screen's key table: rows of a key text and the handler it runs.
// The first row whose key text equals the key wins; a key in no row is the screen's to handle.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/resume.h"
#include "base/key_names.h"

namespace nutrimap {

struct Program;

using Handler = Resume (*)(Program&);

struct KeyAction {
  std::string key;  // as the keyboard gives it (KeyTextOf)
  Handler handler;
};

// The handler of the first row for the key; nullptr when no row has it.
inline Handler HandlerFor(const std::vector<KeyAction>& table, std::string_view key) {
  for (const KeyAction& action : table)
    if (action.key == key) return action.handler;
  return nullptr;
}

}  // namespace nutrimap
