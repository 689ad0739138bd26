// The recorders the tests listen through: every 3D device call, and the ids of the sounds played,
// each while its record lives.
#pragma once

#include <vector>

#include "core/types.h"
#include "engine/renderstate.h"
#include "engine/sound.h"

// Every 3D device call while it lives, with helpers that pick the draws apart.
struct Draw3DLog {
  std::vector<Draw3DCall> calls;
  Draw3DLog() {
    SetDraw3DRecorder([this](const Draw3DCall& call) { calls.push_back(call); });
  }
  ~Draw3DLog() { SetDraw3DRecorder(nullptr); }
  Draw3DLog(const Draw3DLog&) = delete;
  Draw3DLog& operator=(const Draw3DLog&) = delete;

  std::vector<const Draw3DCall*> Of(Draw3DCall::Kind kind) const {
    std::vector<const Draw3DCall*> found;
    for (const Draw3DCall& call : calls)
      if (call.kind == kind) found.push_back(&call);
    return found;
  }
  std::vector<const Draw3DCall*> Draws() const { return Of(Draw3DCall::Draw); }
  std::vector<const Draw3DCall*> DrawsOfTexture(Integer texture) const {
    std::vector<const Draw3DCall*> found;
    for (const Draw3DCall* call : Draws())
      if (call->texture == texture) found.push_back(call);
    return found;
  }
  // How many times the state was set on its own.
  int Count(RenderStateId state) const {
    int n = 0;
    for (const Draw3DCall& call : calls) n += call.kind == Draw3DCall::State && call.which == state;
    return n;
  }
  // The position of a record in the call order.
  long IndexOf(const Draw3DCall* call) const { return call - calls.data(); }
  void Clear() { calls.clear(); }
};

// The ids of every sound played while it lives.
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
