// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The program's random numbers: fractions in [0, 1) from one generator seeded once at
// start-up from the time of day. The same seed gives the same fractions on every machine.
#pragma once

#include <cstdint>
#include <random>

namespace nutrimap {

class Random {
 public:
  virtual ~Random() = default;
  void Seed(uint32_t seed) { engine_.seed(seed); }
  // Virtual so that a test can script the fractions a drawing gets.
  virtual double Fraction() { return static_cast<double>(engine_()) / 4294967296.0; }

 private:
  std::mt19937 engine_{5489u};
};

}  // namespace nutrimap
