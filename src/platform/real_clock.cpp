// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "platform/real_clock.h"

#include <cmath>
#include <ctime>
#include <thread>
#include <utility>

namespace nutrimap {

// Pauses go through the sleeper given at construction or, without one, block the thread; the seed
// and the date are read afresh from the system clock in local time.
WallClock::WallClock(Sleeper sleeper) : sleeper_(std::move(sleeper)) {}

void WallClock::SleepSeconds(double seconds) {
  // Written as a negation so that NaN returns here too, before llround.
  if (!(seconds > 0)) return;
  const std::chrono::milliseconds duration(std::llround(seconds * 1000.0));
  if (sleeper_) {
    sleeper_(duration);
  } else {
    std::this_thread::sleep_for(duration);
  }
}

uint32_t WallClock::TimeOfDaySeed() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  // 13:05:09.250 gives ((13 * 60 + 5) * 60 + 9) * 1000 + 250 = 47109250.
  return static_cast<uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 +
                               millis);
}

Date WallClock::Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_mon counts from 0 and tm_year from 1900.
  return Date{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

}  // namespace nutrimap
