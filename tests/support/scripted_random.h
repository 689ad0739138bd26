// Scripts the game's one random generator for a test: each draw takes the next value of the
// script (0 once it runs out) and is counted, so a test can check both the values a procedure
// drew and the order and number of its draws.
#pragma once

#include <deque>
#include <initializer_list>

#include "engine/math.h"

struct ScriptedDraws {
  std::deque<Single> values;
  int drawn = 0;
  explicit ScriptedDraws(std::initializer_list<Single> script = {}) : values(script) {
    SetRandomSeam([this] {
      ++drawn;
      Single r = values.empty() ? 0.0f : values.front();
      if (!values.empty()) values.pop_front();
      return r;
    });
  }
  ~ScriptedDraws() { SetRandomSeam(nullptr); }
  ScriptedDraws(const ScriptedDraws&) = delete;
  ScriptedDraws& operator=(const ScriptedDraws&) = delete;
  void Add(Single value) { values.push_back(value); }
};
