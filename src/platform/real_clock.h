// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The wall clock: real pauses, the time of day for the random seed and the local date.
// A pause can be handed to the terminal, which keeps reading keys and drawing resizes while
// the time passes.
#pragma once

#include <chrono>
#include <functional>

#include "platform/seams.h"

namespace nutrimap {

class WallClock : public Clock {
 public:
  using Sleeper = std::function<void(std::chrono::milliseconds)>;
  // Without a sleeper the pauses are plain sleeps of the thread.
  explicit WallClock(Sleeper sleeper = {});

  void SleepSeconds(double seconds) override;
  // Milliseconds since local midnight, so two runs a second apart still differ.
  uint32_t TimeOfDaySeed() override;
  Date Today() override;

 private:
  Sleeper sleeper_;
};

}  // namespace nutrimap
