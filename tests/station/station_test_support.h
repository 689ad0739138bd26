// Shared by the station tests: a sound recorder that keeps the ids played, and small fixtures.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/mission.h"
#include "core/reset.h"
#include "engine/sound.h"
#include "station/station.h"

// Records the ids of every sound played while it lives.
struct PlayedSounds {
  std::vector<Integer> ids;
  PlayedSounds() {
    SetSoundRecorder([this](const SoundCall& call) {
      if (call.kind == SoundCall::Play) ids.push_back(call.id);
    });
  }
  ~PlayedSounds() { SetSoundRecorder(nullptr); }
  PlayedSounds(const PlayedSounds&) = delete;
  PlayedSounds& operator=(const PlayedSounds&) = delete;
};

inline SelectionState& Selected() { return Mission.PointerState.SelectionState; }

inline std::vector<Integer> SelectionIds() {
  const List<Integer>& s = Selected().Selection;
  return std::vector<Integer>(s.items.begin() + 1, s.items.end());
}

inline std::vector<Integer> TargetIds(const List<TargetCandidate>& list) {
  std::vector<Integer> ids;
  for (Long i = 1; i <= list.Upper(); ++i) ids.push_back(list[i].Index);
  return ids;
}
